#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The game's calls to the platform it runs on.
class Application {
public:
    // Opens an http or https address with the desktop's handler; anything else is refused with a
    // log line. False when refused or when the handler could not be started.
    static bool OpenURL(std::string_view url);
    // Ends the run after the current frame.
    static void Quit();
    // Keeps the screen from dimming or sleeping while the game runs.
    static void SetKeepScreenAwake(bool awake);

    static std::filesystem::path persistentDataPath();  // the user data folder, made on demand
    static std::filesystem::path temporaryCachePath();  // the cache folder, made on demand
};

}  // namespace engine

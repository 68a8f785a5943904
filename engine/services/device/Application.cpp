/*
 * Forwards the game's platform calls to the run's DeviceServices and decides what happens when
 * there is none. Opening an address then logs and returns false, while a screen-awake request is
 * dropped in silence. The folder paths come from UserFolders and need no run.
 */
#include "engine/services/device/Application.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/services/device/DeviceServices.h"
#include "engine/services/device/UserFolders.h"

namespace engine {

bool Application::OpenURL(std::string_view url) {
    if (DeviceServices::HasInstance()) return DeviceServices::Instance().OpenURL(url);
    Debug::LogWarning("Application.OpenURL: no run to open addresses for; refused");
    return false;
}

void Application::Quit() {
    if (DeviceServices::HasInstance()) {
        DeviceServices::Instance().Quit();
    } else if (Engine::HasCurrent()) {
        // An engine can be current without device services, so quitting still reaches it; with
        // neither, the call does nothing.
        Engine::Current().RequestQuit();
    }
}

void Application::SetKeepScreenAwake(bool awake) {
    if (DeviceServices::HasInstance()) DeviceServices::Instance().SetKeepScreenAwake(awake);
}

std::filesystem::path Application::persistentDataPath() { return UserFolders::Data(); }

std::filesystem::path Application::temporaryCachePath() { return UserFolders::Cache(); }

}  // namespace engine

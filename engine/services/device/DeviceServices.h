#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

// The desktop behind the game's device calls, for one run: vibration, opening addresses, quitting,
// screen sleep. Handheld and Application reach it. Recording (tests) runs no program: it keeps the
// commands it would have run.
class DeviceServices final : public EngineSystem {
public:
    DeviceServices(Engine& engine, bool recording);
    ~DeviceServices() override;
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    static DeviceServices& Instance();  // outside a run: logs an error and aborts
    static bool HasInstance() { return instance_ != nullptr; }

    // Vibration: the rumble handler returns whether something rumbled (a gamepad is connected).
    void Vibrate();
    void SetRumbleHandler(std::function<bool()> handler) { rumble_ = std::move(handler); }
    int vibrations() const { return vibrations_; }  // calls so far, rumbled or not

    // Addresses: http and https only, by the platform's handler, arguments as a list.
    bool OpenURL(std::string_view url);
    bool recording() const { return recording_; }
    const std::vector<std::vector<std::string>>& launches() const { return launches_; }  // run, or would have been

    // A program with its arguments (command[0] looked up in PATH), not waited for; recorded in
    // launches(). False, with a log line, when it could not be started.
    bool Launch(const std::vector<std::string>& command);
    // The desktop's clipboard, through SDL's video; false, with a log line, when it is not up.
    bool CopyToClipboard(const std::string& text);
    const std::vector<std::string>& clipboard() const { return clipboard_; }  // copied, or would have been

    void Quit();

    // Keeps the screen from dimming or sleeping. Applied to SDL's video when it is (or comes) up;
    // until the game asks, SDL's own default stands.
    void SetKeepScreenAwake(bool awake);
    bool keepScreenAwake() const { return keepAwake_.value_or(false); }
    bool screenSaverApplied() const { return applied_; }  // SDL was told

    void OnFrameBegin() override;

private:
    void ApplyScreenSaver();

    static inline DeviceServices* instance_ = nullptr;
    Engine& engine_;
    bool recording_;
    std::function<bool()> rumble_;
    int vibrations_ = 0;
    std::vector<std::vector<std::string>> launches_;
    std::vector<std::string> clipboard_;
    std::optional<bool> keepAwake_;
    bool applied_ = true;  // nothing asked yet
};

}  // namespace engine

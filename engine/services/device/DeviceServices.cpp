/*
 * Carries out device calls for one run and keeps a record of them. The constructor publishes the
 * object as the current instance and adds it to the engine's systems; the destructor undoes both.
 * Programs and clipboard texts are stored before the recording check, so the lists fill alike
 * whether or not anything really runs. The screen-awake wish is kept apart from its application,
 * because SDL's video may come up later than the request.
 */
#include "engine/services/device/DeviceServices.h"

#include <SDL.h>

#include <iomanip>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemInstance.h"
#include "engine/services/device/AddressOpener.h"
#include "engine/services/device/DetachedProcess.h"

namespace engine {
namespace {

// std::quoted puts the text in quotes and escapes quotes and backslashes inside it, so the log
// shows where the address begins and ends.
std::string Quoted(std::string_view text) {
    std::ostringstream out;
    out << std::quoted(text);
    return out.str();
}

}  // namespace

DeviceServices::DeviceServices(Engine& engine, bool recording) : engine_(engine), recording_(recording) {
    instance_ = this;
    engine_.AddSystem(this);
}

DeviceServices::~DeviceServices() {
    engine_.RemoveSystem(this);
    // If a newer object has already taken the slot, it must stay published.
    if (instance_ == this) instance_ = nullptr;
}

DeviceServices& DeviceServices::Instance() { return RunningInstance(instance_, "No DeviceServices is running"); }

void DeviceServices::Vibrate() {
    // Counted before the handler is tried, so calls that rumble nothing count too.
    ++vibrations_;
    if (rumble_ && rumble_()) return;
    Debug::Log("Handheld.Vibrate: no gamepad to rumble");
}

bool DeviceServices::OpenURL(std::string_view url) {
    if (const std::string refusal = AddressOpener::Refusal(url); !refusal.empty()) {
        // At most 200 characters of the address reach the log.
        Debug::LogWarning("Application.OpenURL: refused ", Quoted(url.substr(0, 200)), ": ", refusal);
        return false;
    }
    std::vector<std::string> command = AddressOpener::Command(url);
    launches_.push_back(command);
    if (recording_) return true;
    std::string why;
    if (!DetachedProcess::Start(command, why)) {
        Debug::LogError("Application.OpenURL: could not run ", command.front(), " (", why, ")");
        return false;
    }
    return true;
}

bool DeviceServices::Launch(const std::vector<std::string>& command) {
    if (command.empty()) return false;
    launches_.push_back(command);
    if (recording_) return true;
    std::string why;
    if (!DetachedProcess::Start(command, why)) {
        Debug::Log("Device: could not run ", command.front(), " (", why, ")");
        return false;
    }
    return true;
}

bool DeviceServices::CopyToClipboard(const std::string& text) {
    clipboard_.push_back(text);
    if (recording_) return true;
    // SDL's clipboard belongs to its video subsystem, so that is checked first;
    // SDL_SetClipboardText returns 0 on success.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
        Debug::Log("Device: could not copy to the clipboard (",
                   SDL_WasInit(SDL_INIT_VIDEO) == 0 ? "no video" : SDL_GetError(), ")");
        return false;
    }
    return true;
}

void DeviceServices::Quit() { engine_.RequestQuit(); }

void DeviceServices::SetKeepScreenAwake(bool awake) {
    keepAwake_ = awake;
    // Marks the new wish as pending. If video is down, the call below leaves it pending and
    // OnFrameBegin tries again each frame until it is applied.
    applied_ = false;
    ApplyScreenSaver();
}

void DeviceServices::ApplyScreenSaver() {
    // An empty keepAwake_ means the game never asked, which differs from false: false turns the
    // screen saver on explicitly.
    if (applied_ || !keepAwake_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (*keepAwake_) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    applied_ = true;
}

void DeviceServices::OnFrameBegin() {
    if (!applied_) ApplyScreenSaver();
}

}  // namespace engine

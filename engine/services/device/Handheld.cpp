/*
 * Passes vibration and the rumble handler on to the run's DeviceServices, which holds the handler,
 * so nothing set here outlives that object. Without a run both calls only log.
 */
#include "engine/services/device/Handheld.h"

#include "engine/core/Debug.h"
#include "engine/services/device/DeviceServices.h"

namespace engine {

void Handheld::Vibrate() {
    if (DeviceServices::HasInstance()) {
        DeviceServices::Instance().Vibrate();
    } else {
        Debug::Log("Handheld.Vibrate: no gamepad to rumble");
    }
}

void Handheld::SetRumbleHandler(std::function<bool()> handler) {
    if (DeviceServices::HasInstance()) {
        DeviceServices::Instance().SetRumbleHandler(std::move(handler));
    } else {
        Debug::LogWarning("Handheld.SetRumbleHandler: no run to rumble for; ignored");
    }
}

}  // namespace engine

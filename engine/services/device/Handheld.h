#pragma once

#include <functional>

namespace engine {

// The game's vibration call. Rumbles a gamepad where the input system registered a handler for
// one; otherwise writes one log line per call.
class Handheld {
public:
    static void Vibrate();
    // The handler returns whether something rumbled. The input system sets it for the run, after the
    // Runtime has made its DeviceServices; set with no run, it is ignored with a log line.
    static void SetRumbleHandler(std::function<bool()> handler);
};

}  // namespace engine

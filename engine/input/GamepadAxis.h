#pragma once

namespace engine {

// A gamepad's analogue inputs, -1..1 (stick up is positive y), triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

}  // namespace engine

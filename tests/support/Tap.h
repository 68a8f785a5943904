#pragma once

namespace engine {
class GameObject;
}

namespace testing_support {

class TestWorld;

// A tap where a player taps: on the middle of the element, down one frame and up the next. A frame goes
// first, so an element switched on by the last tap has been laid out and drawn, as a person would see it.
void Tap(TestWorld& world, engine::GameObject* element);

}  // namespace testing_support

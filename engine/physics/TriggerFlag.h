#pragma once

namespace engine {

class Collider;

// A collider's isTrigger: reads and assigns as a bool. A change tells the physics, which takes the
// collider in again as a trigger or a solid at its next step, so no step reads every collider's flag.
class TriggerFlag {
public:
    explicit TriggerFlag(Collider& owner) : owner_(owner) {}
    TriggerFlag(const TriggerFlag&) = delete;
    TriggerFlag& operator=(const TriggerFlag& other) { return *this = other.value_; }
    TriggerFlag& operator=(bool value);
    operator bool() const { return value_; }

private:
    Collider& owner_;
    bool value_ = false;
};

}  // namespace engine

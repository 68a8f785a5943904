#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// The one instance of a class reachable from anywhere: set when it wakes; a second copy that wakes
// while the first lives destroys its own object (or, with Register, only declines).
//   void MissionInfo::Awake() { if (!SingleInstance<MissionInfo>::Claim(*this)) return; ... }
template <class T>
class SingleInstance {
public:
    static T* Get() { return slot_.get(); }

    // True when self is now the instance; otherwise self's object is destroyed.
    static bool Claim(T& self) {
        if (Register(self)) return true;
        Object::Destroy(self.gameObject());
        return false;
    }

    // True when self is now the instance; a live other one stays and self is left alone.
    static bool Register(T& self) {
        T* current = slot_.get();
        if (current && current != &self && !current->IsDestroyPending() &&
            !current->gameObject()->IsDestroyPending()) {
            return false;
        }
        slot_ = &self;
        return true;
    }

    // For OnDestroy: the slot empties only when self holds it.
    static void Release(T& self) {
        if (slot_.get() == &self) slot_ = nullptr;
    }

private:
    static inline Ref<T> slot_;
};

}  // namespace engine

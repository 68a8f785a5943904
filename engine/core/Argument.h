#pragma once

#include "engine/core/TypeId.h"

namespace engine {

// A borrowed, type-tagged argument for messages, invokes and event calls; valid during the call only.
struct Argument {
    TypeId type = nullptr;
    const void* value = nullptr;

    template <class A>
    static Argument Of(const A& a) {
        return {TypeIdOf<A>(), &a};
    }
    template <class A>
    const A* As() const {
        return type == TypeIdOf<A>() ? static_cast<const A*>(value) : nullptr;
    }
    bool empty() const { return type == nullptr; }
};

}  // namespace engine

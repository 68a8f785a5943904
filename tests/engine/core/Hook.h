#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace core_tests {

// Runs what the test hands it from its Update and OnDestroy, to act from inside a frame.
class Hook : public engine::Behaviour {
public:
    void Update() override {
        if (OnUpdate) OnUpdate(*this);
    }
    void OnDestroy() override {
        if (OnDestroyed) OnDestroyed(*this);
    }

    std::function<void(Hook&)> OnUpdate;
    std::function<void(Hook&)> OnDestroyed;
};

}  // namespace core_tests

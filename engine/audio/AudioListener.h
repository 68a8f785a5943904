#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ear: sources are heard from the position and facing of the enabled listener (the one enabled
// last, if several are). With none enabled and active, nothing is heard; voices still play on.
class AudioListener final : public Behaviour {
public:
    static void Describe(TypeInfo<AudioListener>& t);
    ~AudioListener() override;

    // Callbacks
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// Hears nothing. The front's bookkeeping (which clip plays where, how loud) is the same as with a device.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    int Start(const std::shared_ptr<AudioClip>&, const VoiceMix&) override { return -1; }
    void Update(int, const VoiceMix&) override {}
    void Stop(int) override {}
};

}  // namespace engine

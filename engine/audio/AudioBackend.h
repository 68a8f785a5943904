#pragma once

#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

// What a back-end is told about one voice each frame. The front decides everything audible (gain,
// attenuation, which listener hears); a back-end only mixes and pans.
struct VoiceMix {
    float gain = 0.0f;
    float pitch = 1.0f;
    Vector3 direction = Vector3::zero;  // from the listener, in its frame (x right, y up, z forward); zero: centred
    bool loop = false;
    bool paused = false;
};

// Where voices are heard: OpenAL on a device, or nowhere. Chosen once, at start.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    // A handle for Update and Stop, or -1 when the back-end has no voice for it (nothing to hear).
    virtual int Start(const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix) = 0;
    virtual void Update(int handle, const VoiceMix& mix) = 0;
    virtual void Stop(int handle) = 0;
};

}  // namespace engine

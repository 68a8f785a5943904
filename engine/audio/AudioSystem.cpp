/*
 * Keeps the list of playing voices and advances them by the engine's clock, not by the device's
 * progress. Once a frame OnRender moves each voice on, works out its mix from the source's current
 * settings and the listener, and hands that to the back-end. StartVoice only queues a voice, which
 * reaches the back-end at the next OnRender, while StopVoices takes effect at once. Voices point
 * at their sources without owning them, so a source has to stop its voices before it goes away.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/SystemInstance.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, Output output) : engine_(engine) {
    if (output == Output::Device) {
        std::string why;
        if (auto openAl = OpenAlBackend::Open(why)) {
            Debug::Log("Audio: OpenAL on \"", openAl->deviceName(), "\"");
            backend_ = std::move(openAl);
        } else {
            Debug::LogWarning("Audio: no sound device opened (", why, "); using the null back-end: nothing is heard");
        }
    }
    // Reached for Output::Null and after a failed open alike, so backend_ is set from here on.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    voices_.reserve(kMaxVoices);
    instance_ = this;
    engine_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
    engine_.RemoveSystem(this);
    for (Voice& voice : voices_) backend_->Stop(voice.handle);
    voices_.clear();
    // A system created after this one may have taken the slot; it is left in place.
    if (instance_ == this) instance_ = nullptr;
}

AudioSystem& AudioSystem::Instance() { return RunningInstance(instance_, "No AudioSystem is running"); }

// Searches from the back because AddListener appends, so the listener added last wins; inactive
// ones are passed over.
AudioListener* AudioSystem::ear() const {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if ((*it)->isActiveAndEnabled()) return *it;
    }
    return nullptr;
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Keeps a listener in the list once, and moves one that is added again to the end, where ear()
    // looks first.
    RemoveListener(listener);
    listeners_.push_back(&listener);
}

void AudioSystem::RemoveListener(const AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale,
                             bool oneShot) {
    if (!clip) return;
    // A new main voice replaces the old one and leaves the one-shots alone. Done before the limit
    // check, so a main voice can restart even with all 128 voices taken: it frees its own slot.
    if (!oneShot) StopVoices(source, false);
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // Said once in the system's lifetime, since saidFull_ is not reset.
        if (!saidFull_) Debug::LogWarning("Audio: ", kMaxVoices, " voices are playing; further sounds are dropped");
        saidFull_ = true;
        return;
    }
    Voice voice;
    voice.clip = clip;
    voice.source = &source;
    // Negative scales become 0, but there is no upper bound: a scale of 2 doubles the gain.
    voice.volumeScale = std::max(volumeScale, 0.0f);
    voice.startFrame = Time::frameCount();
    voice.oneShot = oneShot;
    voices_.push_back(std::move(voice));
}

void AudioSystem::StopVoices(const AudioSource& source, bool oneShotsToo) {
    std::erase_if(voices_, [&](Voice& voice) {
        if (voice.source != &source || (voice.oneShot && !oneShotsToo)) return false;
        // The handle is still -1 for a voice that has not reached the back-end or got no voice
        // there; both back-ends ignore that value.
        backend_->Stop(voice.handle);
        return true;
    });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source && !v.ended; });
}

// With distances of 1 and 500, a source 10 away gets 1 / 10 = 0.1 logarithmically and 490 / 499,
// about 0.98, linearly. Past 500 the first stays at 0.002 and the second is 0.
float AudioSystem::Attenuation(const AudioSource& source, float distance) {
    // The floor keeps the divisor below above zero for a setting of 0 or less; far is then raised
    // to near if the two are crossed.
    const float near = std::max(source.minDistance_, 0.001f);
    const float far = std::max(source.maxDistance_, near);
    if (distance <= near) return 1.0f;
    // When far equals near there is no span to divide by, so the gain drops straight from 1 to 0.
    if (source.rolloff_ == AudioRolloff::Linear)
        return far > near ? std::max(0.0f, (far - distance) / (far - near)) : 0.0f;
    return near / std::min(distance, far);  // inverse distance, held beyond the far distance
}

VoiceMix AudioSystem::Mix(const Voice& voice, const AudioListener* ear) const {
    const AudioSource& source = *voice.source;
    VoiceMix mix;
    mix.pitch = std::clamp(source.pitch_, 0.0f, 4.0f);
    mix.loop = !voice.oneShot && source.loop_;
    // Comes after pitch and loop because OnRender needs both to advance a voice that nobody hears;
    // its gain stays 0.
    if (ear == nullptr || source.mute_) return mix;
    float gain = std::clamp(source.volume_, 0.0f, 1.0f) * voice.volumeScale;
    if (source.spatial_) {
        const Vector3 offset = source.transform()->position() - ear->transform()->position();
        gain *= Attenuation(source, offset.magnitude());
        const Vector3 local = ear->transform()->InverseTransformDirection(offset);
        // A source within a millionth of a unit of the ear has no usable direction; the zero
        // default leaves it centred.
        if (local.sqrMagnitude() > 1e-12f) mix.direction = local.normalized();
    }
    mix.gain = gain;
    return mix;
}

std::vector<AudioSystem::VoiceInfo> AudioSystem::ActiveVoices() const {
    const AudioListener* listener = ear();
    std::vector<VoiceInfo> out;
    out.reserve(voices_.size());
    for (const Voice& voice : voices_) {
        if (voice.ended) continue;
        VoiceInfo info;
        info.clip = voice.clip;
        info.source = voice.source;
        info.position = voice.source->transform()->position();
        info.gain = Mix(voice, listener).gain;
        info.time = static_cast<float>(voice.time);
        info.oneShot = voice.oneShot;
        info.loop = !voice.oneShot && voice.source->loop_;
        out.push_back(std::move(info));
    }
    return out;
}

void AudioSystem::OnHold(bool held) {
    held_ = held;
    if (!held) return;  // the next frame's mix plays them on
    const AudioListener* listener = ear();
    for (const Voice& voice : voices_) {
        // A voice that has not started has no back-end handle to pause yet.
        if (!voice.started || voice.ended) continue;
        VoiceMix mix = Mix(voice, listener);
        // An update with paused set, not a Stop, so the back-end keeps the voice's handle and its
        // place in the clip.
        mix.paused = true;
        backend_->Update(voice.handle, mix);
    }
}

void AudioSystem::OnRender() {
    const AudioListener* listener = ear();
    const std::int64_t frame = Time::frameCount();
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    Scratch<AudioSource*> finished;  // temporary sources whose last voice ended this frame
    for (Voice& voice : voices_) {
        AudioSource& source = *voice.source;
        VoiceMix mix = Mix(voice, listener);
        // Pitch scales the step as it scales playback: at pitch 2 a frame of 0.016 s moves the
        // voice on by 0.032 s.
        const float step = (source.ignorePause_ ? unscaled : scaled) * mix.pitch;
        // A voice started this frame is at its beginning; it advances from the next frame on.
        if (voice.startFrame < frame) voice.time += static_cast<double>(step);
        const double length = voice.clip->length();
        // A silent clip has length 0, so it ends here at its first frame, looping or not, and is
        // never started. The test for length > 0 also keeps fmod from a zero divisor.
        if (voice.time >= length) {
            if (mix.loop && length > 0.0) {
                // Keeps the overshoot: 2.03 s into a 2 s clip goes on at 0.03 s, and a step longer
                // than the whole clip wraps correctly too.
                voice.time = std::fmod(voice.time, length);
            } else {
                voice.ended = true;
                backend_->Stop(voice.handle);
                if (source.destroyWhenDone_) finished->push_back(&source);
                continue;
            }
        }
        // A time scale or a pitch of 0 gives no step, and the back-end's voice is held along with
        // the clock.
        mix.paused = step <= 0.0f;
        if (!voice.started) {
            voice.handle = backend_->Start(voice.clip, mix);
            voice.started = true;
        } else {
            backend_->Update(voice.handle, mix);
        }
    }
    // Done after the loop, as erasing inside it would move the elements being walked.
    std::erase_if(voices_, [](const Voice& voice) { return voice.ended; });
    // Destroying an object can lead back to StopVoices, which changes voices_, so it waits until
    // the walk over the voices is finished.
    for (AudioSource* source : *finished) {
        // A source with another voice still playing is spared for now. It can be listed twice when
        // two of its voices end in one frame, hence the test for a pending destroy.
        if (!IsPlaying(*source) && !source->gameObject()->IsDestroyPending()) Object::Destroy(source->gameObject());
    }
}

}  // namespace engine

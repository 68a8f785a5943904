#pragma once

#include <memory>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class AudioRolloff { Logarithmic, Linear };

template <class E>
struct EnumNames;
template <>
struct EnumNames<AudioRolloff> {
    static constexpr std::pair<const char*, int> values[] = {{"Logarithmic", 0}, {"Linear", 1}};
};

// Plays clips from its object's position: one main voice (Play, Stop, loop) and any number of
// overlapping one-shots. Volume, pitch and position are read live while its voices play; a
// disabled, deactivated or destroyed source stops them. Heard only through an enabled AudioListener.
class AudioSource final : public Behaviour {
public:
    static void Describe(TypeInfo<AudioSource>& t);
    ~AudioSource() override;

    // Callbacks
    void OnEnable() override;   // plays the clip when playOnAwake
    void OnDisable() override;  // stops every voice

    // Playback
    void Play();  // (re)starts the main voice with clip
    void Stop();  // stops the main voice and the one-shots
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // A spatial voice at position on a temporary object ("One shot audio") that outlives the caller
    // and destroys itself when the clip has played.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume = 1.0f);
    bool isPlaying() const;  // the main voice or a one-shot

    // Settings, also scene fields by these names
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }  // 0..1
    void SetVolume(float volume) { volume_ = volume; }
    float pitch() const { return pitch_; }  // playback speed, 0..4; 0 holds the voices
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool spatial() const { return spatial_; }  // false: heard at full volume wherever it is
    void SetSpatial(bool spatial) { spatial_ = spatial; }
    float minDistance() const { return minDistance_; }  // full volume up to here
    void SetMinDistance(float metres) { minDistance_ = metres; }
    float maxDistance() const { return maxDistance_; }  // attenuation stops (logarithmic) or reaches 0 (linear)
    void SetMaxDistance(float metres) { maxDistance_ = metres; }
    AudioRolloff rolloff() const { return rolloff_; }
    void SetRolloff(AudioRolloff rolloff) { rolloff_ = rolloff; }
    bool ignorePause() const { return ignorePause_; }  // keeps playing at time scale 0 (interface sounds)
    void SetIgnorePause(bool ignore) { ignorePause_ = ignore; }

private:
    friend class AudioSystem;

    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool spatial_ = false;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloff rolloff_ = AudioRolloff::Logarithmic;
    bool ignorePause_ = false;
    bool destroyWhenDone_ = false;  // PlayClipAtPoint's temporary object
};

}  // namespace engine

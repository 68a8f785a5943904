#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;
class Engine;

// The voices of a run: what plays, on which source, how far through, how loud at the ear.
// Voices advance on the scaled clock (time scale 0 holds them, except a source's ignorePause ones)
// in the frame's render step; the back-end only mixes what this bookkeeping decides.
class AudioSystem final : public EngineSystem {
public:
    enum class Output {
        Null,    // hear nothing, quietly: tests, bots, servers
        Device,  // OpenAL on the default device; with none, the null back-end and one log line
    };

    // One voice as a query reports it.
    struct VoiceInfo {
        std::shared_ptr<AudioClip> clip;
        const AudioSource* source = nullptr;
        Vector3 position;   // world position of its source
        float gain = 0.0f;  // what the ear gets: volume, scale, attenuation; 0 with no listener
        float time = 0.0f;  // seconds into the clip
        bool oneShot = false;
        bool loop = false;
    };

    AudioSystem(Engine& engine, Output output);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Instance();
    static bool HasInstance() { return instance_ != nullptr; }

    // Queries
    AudioBackend& backend() { return *backend_; }
    const char* backendName() const { return backend_->name(); }
    std::vector<VoiceInfo> ActiveVoices() const;  // in the order they started
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    AudioListener* ear() const;  // the listener that hears, or nullptr

    // For sources and listeners
    void StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale, bool oneShot);
    void StopVoices(const AudioSource& source, bool oneShotsToo);
    bool IsPlaying(const AudioSource& source) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(const AudioListener& listener);

    void OnRender() override;
    void OnHold(bool held) override;     // a held engine's voices pause where they are
    bool held() const { return held_; }  // paused behind a full-screen ad

    static constexpr int kMaxVoices = 128;

private:
    bool held_ = false;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        AudioSource* source = nullptr;
        float volumeScale = 1.0f;
        double time = 0.0;
        std::int64_t startFrame = 0;
        int handle = -1;  // the back-end's
        bool oneShot = false;
        bool started = false;  // handed to the back-end
        bool ended = false;
    };

    VoiceMix Mix(const Voice& voice, const AudioListener* ear) const;
    static float Attenuation(const AudioSource& source, float distance);

    static inline AudioSystem* instance_ = nullptr;
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;              // reserved: no allocation while playing
    std::vector<AudioListener*> listeners_;  // in the order they were enabled
    bool saidFull_ = false;
};

}  // namespace engine

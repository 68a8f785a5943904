#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLoader.h"
#include "tests/engine/audio/WavWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace audio_tests {

// A content folder of its own (an empty scene and real WAV files under sounds/), a TestWorld on it
// with the chosen output, and the scene loaded.
class AudioWorld {
public:
    explicit AudioWorld(engine::AudioSystem::Output output = engine::AudioSystem::Output::Null,
                        const std::vector<std::pair<std::string, std::string>>& files = DefaultSounds());

    testing_support::TestWorld& world() { return *world_; }
    engine::AudioSystem& audio() { return world_->runtime().audio(); }
    const std::filesystem::path& content() const { return content_.path(); }
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::ResourceCache::Get<engine::AudioClip>(name);
    }
    std::vector<engine::AudioSystem::VoiceInfo> Voices() { return audio().ActiveVoices(); }

    // An object with a listener at the origin facing +z.
    engine::AudioListener* AddListener(const std::string& name = "Ear", engine::Vector3 at = engine::Vector3::zero);
    engine::AudioSource* AddSource(const std::string& name, engine::Vector3 at = engine::Vector3::zero);

    // sounds/tenth.wav: 0.1 s mono at 8 kHz; sounds/half.wav: 0.5 s; sounds/stereo.wav: 0.25 s stereo at 44.1 kHz.
    static std::vector<std::pair<std::string, std::string>> DefaultSounds();

private:
    testing_support::TempDir content_;
    std::unique_ptr<testing_support::TestWorld> world_;
};

}  // namespace audio_tests

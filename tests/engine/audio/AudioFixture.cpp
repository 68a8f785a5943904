#include "tests/engine/audio/AudioFixture.h"

#include <cstdlib>

#include "engine/core/GameObject.h"

namespace audio_tests {
namespace {

// OpenAL Soft's own null output stands in for the sound card this machine lacks, so the Device
// cases run the real library. Set before OpenAL first reads its configuration; a value already set wins.
const int kOpenAlNullOutput = ::setenv("ALSOFT_DRIVERS", "null", 0);

}  // namespace

std::vector<std::pair<std::string, std::string>> AudioWorld::DefaultSounds() {
    return {
        {"sounds/tenth.wav", WavBytes({.channels = 1, .frequency = 8000, .bits = 16, .frames = 800})},
        {"sounds/half.wav", WavBytes({.channels = 1, .frequency = 8000, .bits = 16, .frames = 4000})},
        {"sounds/stereo.wav", WavBytes({.channels = 2, .frequency = 44100, .bits = 16, .frames = 11025})},
    };
}

AudioWorld::AudioWorld(engine::AudioSystem::Output output,
                       const std::vector<std::pair<std::string, std::string>>& files) {
    (void)kOpenAlNullOutput;
    content_.Write("build.json", R"({"scenes": ["Empty"]})");
    content_.Write("scenes/Empty.json", R"({"objects": []})");
    // Files given replace those defaults.
    for (const auto& [name, bytes] : files) content_.Write(name, bytes);
    testing_support::TestWorld::Options options;
    options.content = content_.path();
    options.audio = output;
    world_ = std::make_unique<testing_support::TestWorld>(options);
    world_->LoadScene("Empty");
}

engine::AudioListener* AudioWorld::AddListener(const std::string& name, engine::Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(at);
    return object->AddComponent<engine::AudioListener>();
}

engine::AudioSource* AudioWorld::AddSource(const std::string& name, engine::Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(at);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    return source;
}

}  // namespace audio_tests

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/BufferLogSink.h"
#include "engine/core/Core.h"
#include "engine/services/analytics/MemoryAnalyticsSink.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// A headless engine for tests: engine and game types registered, the random numbers seeded, the
// debug log kept in memory, preferences in a temporary SQLite file, scenes from content/ (or
// another content folder). Steps frames at a fixed 1/60 s.
class TestWorld {
public:
    struct Options {
        std::uint32_t seed = 1;
        std::optional<std::filesystem::path> content;  // default: the project's content/
        // Behind content: default the build's generated content when content is the project's,
        // none when a test brings its own content folder (so that folder is all it sees).
        std::optional<std::filesystem::path> generated{};
        float frameDelta = 1.0f / 60.0f;
        engine::AudioSystem::Output audio = engine::AudioSystem::Output::Null;  // Device: OpenAL where it opens
        // Offscreen: real GL through EGL (llvmpipe), frames of width x height that tests can read.
        engine::RenderBackendKind render = engine::RenderBackendKind::Null;
        int width = 1280;  // also the Screen size with the null renderer
        int height = 720;
        int samples = 0;  // offscreen multisampling; off, so tests read exact edges
        // Scripted: tests set touches, keys and tilt with engine::ScriptedInput. Live: SDL's events.
        engine::InputSystem::Source input = engine::InputSystem::Source::Scripted;
        bool desktopShareSheet = false;  // the desktop's sheet (its actions recorded); else a recording sheet
    };

    TestWorld();
    explicit TestWorld(Options options);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Engine& engine() { return runtime_->engine(); }
    engine::World& world() { return runtime_->engine().world(); }
    engine::SceneManager& scenes() { return runtime_->scenes(); }
    engine::BufferLogSink& log() { return log_; }
    engine::PreferenceStore& prefs() { return runtime_->prefs(); }
    engine::Runtime& runtime() { return *runtime_; }
    engine::RenderSystem& render() { return runtime_->render(); }
    const std::filesystem::path& prefsFile() const { return prefsFile_; }
    engine::MemoryAnalyticsSink& analytics() { return *runtime_->analytics().Sink<engine::MemoryAnalyticsSink>(); }
    engine::DeviceServices& device() { return runtime_->device(); }  // recording: opens no address
    engine::InputSystem& input() { return runtime_->input(); }
    engine::ShareSheet& shareSheet() { return runtime_->shareSheet(); }
    const TempDir& temp() const { return temp_; }

    void Step(int frames = 1);
    void StepSeconds(double seconds);  // whole frames covering the time
    // Frames until done() holds, for what another thread brings (ad networks' events, background
    // loads): false once wallSeconds of real time have passed without it.
    bool StepUntil(const std::function<bool()>& done, double wallSeconds = 20.0);
    bool LoadScene(const std::string& name) { return runtime_->scenes().LoadNow(name); }
    float frameDelta() const { return frameDelta_; }

    static std::filesystem::path ProjectContent();
    static std::filesystem::path GeneratedContent();  // what tools/contentgen made for this build

private:
    TempDir temp_;
    engine::BufferLogSink log_;
    std::filesystem::path prefsFile_;
    std::unique_ptr<engine::Runtime> runtime_;
    float frameDelta_;
};

}  // namespace testing_support

/*
 * Brings up a whole engine runtime for a test and drives it by hand, one fixed-length frame at a
 * time. The constructor hooks up the log, registers types and seeds the random numbers before it
 * builds the runtime; the stepping methods all end in the engine's Frame.
 */
#include "tests/support/TestWorld.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/app/EngineTypes.h"
#include "game/GameTypes.h"

namespace testing_support {

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) : frameDelta_(options.frameDelta) {
    // Added first, so messages from the rest of the setup are kept too.
    engine::Debug::AddSink(&log_);
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Random::InitState(options.seed);
    prefsFile_ = temp_.path() / "prefs.sqlite";
    engine::Runtime::Options runtime{options.content.value_or(ProjectContent()), prefsFile_};
    runtime.generatedContent =
        options.generated.value_or(options.content ? std::filesystem::path() : GeneratedContent());
    runtime.renderBackend = options.render;
    runtime.width = options.width;
    runtime.height = options.height;
    runtime.samples = options.samples;
    runtime.input = options.input;
    runtime.audio = options.audio;
    runtime.recordServices = true;
    runtime.desktopShareSheet = options.desktopShareSheet;
    runtime_ = std::make_unique<engine::Runtime>(runtime);
}

TestWorld::~TestWorld() {
    // The runtime goes first: its shutdown messages still reach log_, and the preferences file's
    // folder is still there.
    runtime_.reset();
    engine::Debug::RemoveSink(&log_);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime_->engine().Frame(frameDelta_);
}

bool TestWorld::StepUntil(const std::function<bool()>& done, double wallSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // Checked before the clock, so a condition that already holds costs no frame and one met by
    // the last frame still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));  // the other thread's turn
    }
    return true;
}

void TestWorld::StepSeconds(double seconds) {
    // With 1/60 s frames, 0.11 s is about 6.6 frames and runs 7. The small subtraction stops a
    // rounding error just above a whole number from adding a frame.
    Step(static_cast<int>(std::ceil(seconds / static_cast<double>(frameDelta_) - 1e-9)));
}

std::filesystem::path TestWorld::ProjectContent() { return CONTRAIL_CONTENT_DIR; }

std::filesystem::path TestWorld::GeneratedContent() { return CONTRAIL_GENERATED_DIR; }

}  // namespace testing_support

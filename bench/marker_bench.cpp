// The off-screen markers with 100 targets round the camera (half of them behind it), and a share
// of a 1280 x 720 frame from the press to the sheet.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/services/share/RecordingShareSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/share/ShareScript.h"
#include "game/ui/MyIndicator.h"
#include "game/ui/MyTarget.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Builds one marker template: an image of 64 by 64 with a text child. It is switched off before
// any component is added and returned that way, so the caller decides when it goes on.
GameObject* MakeMarker(const char* name, Transform* parent, IndicatorType type) {
    GameObject* marker = GameObject::Create(name, parent);
    marker->SetActive(false);
    marker->AddComponent<RectTransform>()->SizeDelta = Vector2(64, 64);
    marker->AddComponent<Image>();
    // The type is set through the field's description, looked up by name. The accessor takes the
    // object as a Component pointer and hands back an untyped address, so the cast must match the
    // field's real type.
    auto* indicator = marker->AddComponent<game::MyIndicator>();
    *static_cast<IndicatorType*>(
        TypeInfo<game::MyIndicator>::Get().FindField("indicatorType")->access(static_cast<Component*>(indicator))) =
        type;
    GameObject* label = GameObject::Create("Distance", marker->transform());
    label->AddComponent<RectTransform>();
    label->AddComponent<Text>();
    return marker;
}

void MarkerManager(benchmark::State& state) {
    TestWorld world;
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* templates = GameObject::Create("Templates", canvas->transform());
    // This parent stays off, so switching the two templates on below sets their own flags without
    // making them active in the scene.
    templates->SetActive(false);
    GameObject* box = MakeMarker("Box", templates->transform(), IndicatorType::BOX);
    GameObject* arrow = MakeMarker("Arrow", templates->transform(), IndicatorType::ARROW);
    box->SetActive(true);
    arrow->SetActive(true);
    GameObject* layer = GameObject::Create("Markers", canvas->transform());
    // Off while the manager is added and given its two templates, so both are in place by the time
    // the layer is switched on.
    layer->SetActive(false);
    layer->AddComponent<RectTransform>()->Stretch();
    auto* manager = layer->AddComponent<OffScreenIndicator>();
    manager->BoxIndicator = box;
    manager->ArrowIndicator = arrow;
    layer->SetActive(true);
    for (int i = 0; i < 100; ++i) {
        // 0.0628 is about a hundredth of a full turn in radians, so the targets make one ring of
        // radius 300: number 25 lies near x = 300, number 50 near z = -300. Heights step by 20
        // from -60 to 60.
        const float a = static_cast<float>(i) * 0.0628f;
        GameObject* target = GameObject::Create("Jet");
        target->transform()->SetPosition(
            Vector3(std::sin(a) * 300, static_cast<float>(i % 7) * 20 - 60, std::cos(a) * 300));
        target->AddComponent<game::MyTarget>();
    }
    world.Step(3);  // laid out, pools grown
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        testing_support::countedAllocations = 0;
        testing_support::countingAllocations = true;
        // Called directly, so the time and the allocations are those of placing the markers and
        // not of a whole frame.
        manager->Place();
        testing_support::countingAllocations = false;
        allocations += testing_support::countedAllocations;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["boxes"] = manager->poolSize(IndicatorType::BOX);
    state.counters["arrows"] = manager->poolSize(IndicatorType::ARROW);
}
BENCHMARK(MarkerManager)->Unit(benchmark::kMicrosecond);

void ShareAFrame(benchmark::State& state) {
    TestWorld::Options options;
    options.render = RenderBackendKind::Offscreen;
    options.width = 1280;
    options.height = 720;
    TestWorld world(options);
    // Sends cache files to the world's temporary directory instead of the user's cache. setenv
    // copies the string, so the temporary path may go right after the call.
    setenv("XDG_CACHE_HOME", (world.temp().path() / "cache").c_str(), 1);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    panel->AddComponent<RectTransform>()->SizeDelta = Vector2(800, 600);
    panel->AddComponent<Image>()->Color = Color(0.2f, 0.3f, 0.5f, 1);
    auto* script = GameObject::Create("GameOverPop")->AddComponent<game::ShareScript>();
    world.Step(2);
    // A cast to a reference throws if the world's sheet is of another type, so the benchmark
    // cannot go on without the recording one.
    auto& sheet = dynamic_cast<RecordingShareSheet&>(world.shareSheet());
    for (auto _ : state) {
        script->ShareButton();
        world.Step();  // the frame of the press: drawn, read, encoded, written, handed to the sheet
    }
    // One request for each iteration means that every press reached the sheet within its own step.
    state.counters["shares"] = static_cast<double>(sheet.requests().size());
    unsetenv("XDG_CACHE_HOME");
}
BENCHMARK(ShareAFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

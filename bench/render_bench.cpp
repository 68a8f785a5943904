// A full frame drawn offscreen on this machine's GL (software on a machine without a GPU): terrain,
// water, 300 buildings, 40 jets of 20 parts, 500 particles, trails and an interface of a few hundred
// overlay quads at 1280 x 720. Reports the renderer's CPU time, its draw calls and the frame time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/app/Runtime.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WaterRenderer.h"

using namespace engine;

namespace {

// A HUD's worth of quads: panels, bars, icons and glyph-sized pieces over two textures.
class BenchInterface : public Behaviour {
public:
    // Lays out 10 rows of 32 quads, 30 by 18 pixels each, low in the 1280 x 720 picture. The last,
    // i = 319, starts at 1198, 698 and ends at 1228, 716, just inside it.
    void OnGUI() override {
        DrawList2D& list = Overlay::List();
        list.Clear();  // the interface system clears it at the start of the GUI phase; here we are alone
        for (int i = 0; i < 320; ++i) {
            const float x = static_cast<float>((i % 32) * 38 + 20);
            const float y = static_cast<float>((i / 32) * 22 + 500);
            // Integer division switches the texture every 16 quads, so the left half of a row is
            // untextured and the right half uses glyphs: 20 runs of one texture each in list
            // order.
            const Texture* texture = (i / 16) % 2 ? glyphs.get() : nullptr;
            const Color32 c(255, 255, 255, 200);
            list.AddQuad(texture, {{x, y}, {0, 0}, c}, {{x + 30, y}, {1, 0}, c}, {{x + 30, y + 18}, {1, 1}, c},
                         {{x, y + 18}, {0, 1}, c});
        }
    }
    std::shared_ptr<Texture> glyphs = std::make_shared<Texture>(64, 64, Color32(200, 230, 255, 255));
};

std::vector<MeshPart> JetParts() {
    std::vector<MeshPart> parts;
    // Scale applies before the turn, so a cylinder 8 long in y and turned by 90 about x lies along
    // z, as the fuselage does.
    auto add = [&](const char* shape, Vector3 position, Vector3 scale, Color color, Vector3 euler = Vector3::zero) {
        MeshPart p;
        p.shape = shape;
        p.position = position;
        p.scale = scale;
        p.color = color;
        p.rotation = Quaternion::Euler(euler);
        parts.push_back(p);
    };
    const Color body(0.55f, 0.58f, 0.62f), dark(0.2f, 0.22f, 0.25f);
    add("cylinder", {0, 0, 0}, {1.2f, 8, 1.2f}, body, {90, 0, 0});
    add("cone", {0, 0, 5}, {1.2f, 2, 1.2f}, body, {90, 0, 0});
    add("sphere", {0, 0.6f, 2.5f}, {0.8f, 0.6f, 1.6f}, Color(0.2f, 0.4f, 0.6f));
    // The step of 2 gives side the values -1 and 1 and skips 0, and multiplying x by s mirrors the
    // parts: the wing wedge lands at -3 and 3.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        add("wedge", {s * 3, 0, -0.5f}, {5, 0.2f, 3}, body);
        add("box", {s * 5.4f, 0, -1}, {0.3f, 0.3f, 1.5f}, dark);
        add("wedge", {s * 1.5f, 0, -3.8f}, {2.2f, 0.15f, 1.5f}, body);
        add("cylinder", {s * 0.5f, 0, -4.2f}, {0.7f, 0.8f, 0.7f}, dark, {90, 0, 0});
        add("cone", {s * 2.2f, -0.4f, 0}, {0.25f, 1.4f, 0.25f}, Color::white, {90, 0, 0});
        add("box", {s * 2.2f, -0.25f, 0}, {0.1f, 0.2f, 0.6f}, dark);
    }
    add("wedge", {0, 1.4f, -3.6f}, {0.2f, 2.2f, 1.8f}, body);
    add("box", {0, -0.6f, 1}, {0.6f, 0.3f, 2}, dark);
    add("box", {0, 0.3f, -2}, {1, 0.4f, 2}, body);
    add("sphere", {0, 0, -4.6f}, {0.9f, 0.9f, 0.3f}, Color(1, 0.6f, 0.2f));
    add("box", {0, 0, 6.1f}, {0.1f, 0.1f, 0.8f}, dark);
    add("plane", {0, -0.61f, 0}, {0.8f, 1, 4}, dark);
    return parts;  // 20
}

// Height and the number of lit bands grow with kind: 20, 35, 50 and 65 high for kinds 0 to 3, with
// 2, 5, 7 and 10 bands.
std::vector<MeshPart> BuildingParts(int kind) {
    std::vector<MeshPart> parts;
    const float height = 20.0f + 15.0f * static_cast<float>(kind);
    MeshPart body;
    body.scale = Vector3(12, height, 12);
    body.position = Vector3(0, height * 0.5f, 0);
    body.color = Color(0.5f + 0.05f * static_cast<float>(kind), 0.5f, 0.52f);
    parts.push_back(body);
    // Bands sit 6 apart and stop short of the roof. For height 20 the limit is 18, so they go at 6
    // and 12, and a third at exactly 18 fails the strict comparison.
    for (int floor = 1; floor * 6.0f < height - 2; ++floor) {
        MeshPart windows;
        // Slightly wider than the body's 12, so a band stands 0.1 out from each wall; at equal
        // width the two surfaces would coincide and fight in the depth test.
        windows.scale = Vector3(12.2f, 1.2f, 12.2f);
        windows.position = Vector3(0, static_cast<float>(floor) * 6.0f, 0);
        windows.color = Color(1.0f, 0.85f, 0.45f);
        windows.emission = 1;
        parts.push_back(windows);
    }
    return parts;
}

// The runtime must exist before this is called, as it fills the current world. Positions come from
// fixed numbers and loop indices, so the layout is the same from run to run.
void BuildScene() {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition(Vector3(0, 120, -420));
    eye->transform()->LookAt(Vector3(0, 20, 200));
    auto* camera = eye->AddComponent<Camera>();
    camera->farClipPlane = 3000;
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles(Vector3(50, 30, 0));
    GameObject::Create("Settings")->AddComponent<RenderSettings>();

    GameObject* ground = GameObject::Create("Terrain");
    ground->transform()->SetPosition(Vector3(-2000, -2, -2000));
    auto* terrain = ground->AddComponent<TerrainRenderer>();
    terrain->resolution = 128;
    terrain->size = Vector3(4000, 220, 4000);
    terrain->heights.resize(128 * 128);
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            // Dividing by 127, not 128, puts the last of the 128 samples exactly on 1, so the
            // formulas below cover the whole map.
            const float fx = static_cast<float>(x) / 127.0f, fz = static_cast<float>(z) / 127.0f;
            const float ridge = std::max(0.0f, std::sin(fx * 9.0f) * std::cos(fz * 7.0f));
            // 0 at the centre of the map and 1 at its border, measured along the larger axis. The
            // height uses its square, so a ridge halfway out keeps a quarter of its height and the
            // ground under the buildings stays low.
            const float edge = std::max(std::abs(fx - 0.5f), std::abs(fz - 0.5f)) * 2;
            terrain->heights[static_cast<std::size_t>(z * 128 + x)] = std::clamp(ridge * edge * edge, 0.0f, 1.0f);
        }
    }
    GameObject::Create("Sea")->AddComponent<WaterRenderer>()->size = Vector3(4000, 0, 4000);

    std::vector<std::vector<MeshPart>> kinds;
    for (int k = 0; k < 4; ++k) kinds.push_back(BuildingParts(k));
    for (int i = 0; i < 300; ++i) {
        GameObject* building = GameObject::Create("Building");
        // A grid of 20 columns by 15 rows, 30 apart. As 20 is a multiple of 4, a column holds a
        // single building kind.
        building->transform()->SetPosition(Vector3(static_cast<float>(i % 20) * 30 - 300, 0, static_cast<float>(i / 20) * 30));
        building->AddComponent<MeshRenderer>()->parts = kinds[static_cast<std::size_t>(i % 4)];
    }
    const std::vector<MeshPart> jet = JetParts();
    for (int i = 0; i < 40; ++i) {
        GameObject* plane = GameObject::Create("Jet");
        plane->transform()->SetPosition(Vector3(static_cast<float>(i % 8) * 40 - 160, 80 + static_cast<float>(i / 8) * 15, -100));
        plane->AddComponent<MeshRenderer>()->parts = jet;
        if (i < 10) plane->AddComponent<TrailRenderer>()->startWidth = 2;
    }
    for (int i = 0; i < 5; ++i) {
        GameObject* smoke = GameObject::Create("Smoke");
        smoke->transform()->SetPosition(Vector3(static_cast<float>(i) * 60 - 120, 10, 50));
        smoke->transform()->SetEulerAngles(Vector3(-90, 0, 0));
        auto* particles = smoke->AddComponent<ParticleSystem>();
        // No steady emission, a lifetime of a million seconds and one burst of 100: the five
        // systems hold the same 500 particles through the run, so frames stay comparable.
        particles->emissionRate = 0;
        particles->startLifetime = 1e6f;
        particles->startSize = 6;
        particles->endSize = 6;
        particles->startColor = Color(0.3f, 0.3f, 0.3f, 0.6f);
        particles->endColor = particles->startColor;
        particles->additive = i == 0;
        particles->shapeRadius = 10;
        particles->Emit(100);
    }
    GameObject::Create("Interface")->AddComponent<BenchInterface>();
}

void FullFrameOffscreen(benchmark::State& state) {
    RegisterEngineTypes();
    Runtime::Options options;
    // Two steps up from this source file's path as the compiler saw it, so the source tree must
    // still be there when the benchmark runs.
    options.content = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
    options.renderBackend = RenderBackendKind::Offscreen;
    options.width = 1280;
    options.height = 720;
    Runtime runtime(options);
    BuildScene();
    RenderSystem& render = runtime.render();
    // Without a picture the loop would time frames that draw nothing, so the benchmark is reported
    // as skipped instead.
    if (!render.hasPicture()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    for (int i = 0; i < 3; ++i) runtime.engine().Frame(1.0f / 60.0f);  // uploads and warm-up
    // Waits out the warm-up's drawing, so that it isn't charged to the first timed frame.
    render.Finish();
    double cpu = 0, gather = 0;
    int frames = 0;
    for (auto _ : state) {
        runtime.engine().Frame(1.0f / 60.0f);
        render.Finish();
        cpu += render.lastFrame().cpuMilliseconds;
        gather += render.lastFrame().gatherMilliseconds;
        ++frames;
    }
    // Averages over the timed frames, while the counts below describe the last frame alone.
    state.counters["renderer_cpu_ms"] = cpu / frames;
    state.counters["gather_ms"] = gather / frames;
    state.counters["draw_calls"] = render.lastFrame().drawCalls;
    state.counters["instances"] = render.lastFrame().instances;
    state.counters["triangles"] = render.lastFrame().triangles;
    state.counters["particles"] = render.lastFrame().particles;
    // The picture, to look at: it should show everything the counters say was drawn.
    render.WritePng(std::filesystem::temp_directory_path() / "contrail_render_bench.png");
}
BENCHMARK(FullFrameOffscreen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

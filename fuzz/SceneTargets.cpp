#include <string>

#include "engine/app/EngineTypes.h"
#include "engine/app/Runtime.h"
#include "engine/core/LoadError.h"
#include "engine/core/Random.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Workspace.h"
#include "game/GameTypes.h"

namespace fuzz {
namespace {

// A fresh headless run per input, so one input's objects never meet the next one's: the scene is built, wakes and
// plays a few frames. The project's content stands behind the fuzzed file, so its prefabs, meshes, sounds and
// textures are there to be named.
void LoadAndPlay(const std::string& scene) {
    static const bool registered = [] {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        return true;
    }();
    (void)registered;
    engine::Random::InitState(1);
    engine::Runtime::Options options{Workspace::Get().root() / "content", {}};
    options.generatedContent = CONTRAIL_CONTENT_DIR;
    options.recordServices = true;
    try {
        engine::Runtime runtime(options);
        if (runtime.scenes().LoadNow(scene)) {
            for (int frame = 0; frame < 3; ++frame) runtime.engine().Frame(1.0f / 60.0f);
        }
    } catch (const engine::LoadError&) {
        // A broken build list is the runtime's one refusal by exception.
    }
}

}  // namespace

void RunScene(const std::uint8_t* data, std::size_t size) {
    const Workspace& workspace = Workspace::Get();
    workspace.Write("content/build.json", R"({"scenes": ["Fuzz"]})");
    workspace.Write("content/scenes/Fuzz.json", data, size);
    LoadAndPlay("Fuzz");
}

void RunPrefab(const std::uint8_t* data, std::size_t size) {
    const Workspace& workspace = Workspace::Get();
    workspace.Write("content/build.json", R"({"scenes": ["Host"]})");
    workspace.Write("content/scenes/Host.json",
                    R"({"objects": [{"prefab": "fuzz"}, {"prefab": "fuzz", "name": "Second"}]})");
    workspace.Write("content/prefabs/fuzz.json", data, size);
    LoadAndPlay("Host");
}

}  // namespace fuzz

// The game finds the build's generated content by default, behind whatever --content names.
#include <gtest/gtest.h>

#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ProcessRun;
using testing_support::TempDir;

TEST(ContrailBinary, UsesGeneratedSoundsMeshesTexturesAndTerrainsWithItsOwnContentFolder) {
    TempDir content;
    content.Write("build.json", R"({"scenes": ["Airfield"]})");
    content.Write("scenes/Airfield.json", R"({"objects": [
      {"prefab": "terrains/free_flight"},
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -30]}, "components": [{"type": "Camera"}]},
      {"name": "Jet", "components": [{"type": "MeshRenderer", "mesh": "meshes/aircraft/player_jet.json"},
                                     {"type": "AudioSource", "clip": "sounds/engine_loop.wav", "loop": true}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Logo", "components": [{"type": "Image", "Sprite": "textures/logo.png"}]}]}
    ]})");
    TempDir home;
    const ProcessRun run = testing_support::RunCommand(
        "XDG_DATA_HOME=" + home.path().string() + " " + std::string(CONTRAIL_BINARY) + " --headless --scene Airfield --seconds 0.5 --content " +
        content.path().string() + " --prefs " + (home.path() / "prefs.sqlite").string() +
        // A picture, so the meshes are really built (the null renderer never asks for them).
        " --width 320 --height 180 --screenshot " + (home.path() / "shot.png").string() + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Nothing missing: no magenta stand-ins, no silent clips, no flat ground.
    for (const char* complaint : {"couldn't be loaded", "magenta", "silent clip", "flat ground", "cannot read"}) {
        EXPECT_EQ(run.output.find(complaint), std::string::npos) << complaint << "\n" << run.output;
    }
    EXPECT_NE(run.output.find("'Airfield' ran"), std::string::npos) << run.output;
}

}  // namespace

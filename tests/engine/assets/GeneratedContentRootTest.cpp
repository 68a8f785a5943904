// The generated content root: found behind content/, which wins; heightmap files for terrains.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/Heightmap.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ContentPaths;
using engine::Heightmap;
using testing_support::TempDir;
using testing_support::TestWorld;

// An ofstream doesn't create folders, so the parents are made first. Binary mode keeps bytes equal
// to a newline from being translated on platforms that do so.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 16-bit mono PCM WAV of the given samples at 8 kHz.
std::vector<std::uint8_t> Wav(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    // RIFF numbers are little-endian. Shifting out the low byte first gives that order whatever
    // the byte order of the host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // Two bytes per sample: the four samples used below give 8.
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out the tag and the size field itself. It counts 4 bytes for WAVE, 24
    // for the fmt chunk with its header and 8 for the data header, 36 in all, plus the samples: 44
    // for four of them.
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    // Length of the fmt body that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes. Adding a field there means
    // changing this and the 36 above.
    u32(16);
    // Format 1 is uncompressed PCM; the next value is the channel count.
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second, which must agree with the rest of the header: 8000 samples of 2 bytes. The
    // following 2 is the size of one frame.
    u32(16000);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    // The cast keeps the two's complement bits: -1000 becomes 64536, or 0xFC18, and is written as
    // 18 FC.
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

TEST(ContentPaths, FindsAFileInContentFirstThenInTheGeneratedContent) {
    TempDir content, generated;
    content.Write("meshes/both.json", "{}");
    generated.Write("meshes/both.json", "{}");
    generated.Write("meshes/made.json", "{}");
    // The files hold empty objects because these lookups deal in paths and don't parse anything.
    const ContentPaths paths(content.path(), generated.path());
    EXPECT_EQ(paths.Find("meshes/both.json"), content.path() / "meshes/both.json");
    EXPECT_EQ(paths.Find("meshes/made.json"), generated.path() / "meshes/made.json");
    // Missing from both: the content/ path, which is what a message should name.
    EXPECT_EQ(paths.Find("meshes/none.json"), content.path() / "meshes/none.json");
    EXPECT_EQ(paths.Display(paths.Find("meshes/made.json")), "generated/meshes/made.json");
    EXPECT_EQ(paths.Display(paths.Find("meshes/both.json")), "content/meshes/both.json");
    // No generated root: only content/.
    EXPECT_EQ(ContentPaths(content.path()).Find("meshes/made.json"), content.path() / "meshes/made.json");
    // Written after paths was built and still found, so the lookup has to consult the disk when it
    // is called. Prefab adds the folder and the extension to the bare name.
    generated.Write("prefabs/props/made.json", "{}");
    EXPECT_EQ(paths.Prefab("props/made"), generated.path() / "prefabs/props/made.json");
}

// A content folder and a generated one side by side, as the build lays them out.
class TwoRoots : public ::testing::Test {
protected:
    // Everything is written before the world starts. The scene lies in content/, but its sound and
    // its prefab exist only in the generated root, so loading it exercises the fallback.
    TwoRoots() {
        content_.Write("build.json", R"({"scenes": ["Field"]})");
        content_.Write("scenes/Field.json", R"({"objects": [
          {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "meshes/props/both.json"}]},
          {"name": "Horn", "components": [{"type": "AudioSource", "clip": "sounds/beep.wav", "playOnAwake": false}]},
          {"prefab": "props/made"}
        ]})");
        // Both roots have this name with different contents, one box here and two in the generated
        // file. The triangle count then tells which was read: 12 or 24.
        content_.Write("meshes/props/both.json", R"({"parts": [{"shape": "box"}]})");
        generated_.Write("meshes/props/both.json",
                         R"({"parts": [{"shape": "box"}, {"shape": "box", "position": [2, 0, 0]}]})");
        generated_.Write("meshes/props/made.json", R"({"parts": [{"shape": "plane"}]})");
        generated_.Write(
            "prefabs/props/made.json",
            R"({"name": "Made", "components": [{"type": "MeshRenderer", "mesh": "meshes/props/made.json"}]})");
        // Four mono samples, which the clip must report as 4 frames.
        WriteBytes(generated_.path() / "sounds/beep.wav", Wav({0, 1000, -1000, 0}));
        engine::RgbImage dot;
        dot.width = 2;
        dot.height = 2;
        // 2 x 2 pixels of three bytes each.
        dot.pixels.assign(12, 200);
        std::filesystem::create_directories(generated_.path() / "textures");
        engine::ImageFile::WritePng(dot, generated_.path() / "textures/dot.png");
        TestWorld::Options options;
        options.content = content_.path();
        options.generated = generated_.path();
        world_.emplace(options);
    }

    TempDir content_, generated_;
    std::optional<TestWorld> world_;
};

TEST_F(TwoRoots, LoadersFindGeneratedFilesAndContentWins) {
    ASSERT_TRUE(world_->LoadScene("Field")) << world_->scenes().lastError();
    using Meshes = engine::ResourceCache;
    EXPECT_EQ(Meshes::Get<const engine::Mesh>("meshes/props/both.json")->triangleCount(), 12u);  // content/'s one box
    EXPECT_FALSE(Meshes::Get<const engine::Mesh>("meshes/props/made.json")->vertices.empty());
    EXPECT_NE(Meshes::Get<const engine::Mesh>("meshes/props/made.json"), engine::MeshLibrary::Missing());
    EXPECT_NE(engine::GameObject::Find("Made"), nullptr);  // a prefab from the generated root
    const auto clip = engine::GameObject::Find("Horn")->GetComponent<engine::AudioSource>()->clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 4);
    const auto texture = engine::ResourceCache::Get<engine::Texture>("textures/dot.png");
    EXPECT_EQ(texture->width(), 2);
    EXPECT_NE(texture, engine::ResourceLoader<engine::Texture>::StandIn());
    // A lookup that failed along the way would have left a line here.
    EXPECT_TRUE(world_->log().Lines().empty());
}

TEST(TestWorldContent, ATestsOwnContentFolderSeesNoGeneratedContent) {
    TempDir content;
    content.Write("build.json", R"({"scenes": []})");
    TestWorld::Options options;
    options.content = content.path();
    {
        TestWorld world(options);
        // Giving a content folder without a generated one leaves the generated root empty, so a
        // test can't pick up built files by accident. The default options below do use the
        // project's.
        EXPECT_TRUE(world.scenes().paths().generated().empty());
    }
    TestWorld project;  // one engine at a time
    EXPECT_EQ(project.scenes().paths().generated(), TestWorld::GeneratedContent());
}

TEST(Heightmap, RoundTripsThroughItsFileToSixteenBits) {
    TempDir dir;
    // 2 and -1 lie outside the range a map can store and come back as 1 and 0, which is why the
    // expected value is clamped.
    const std::vector<float> heights = {0.0f, 1.0f, 0.5f, 0.25f, 2.0f, -1.0f, 0.123456f, 0.999f, 0.0001f};
    WriteBytes(dir.path() / "t.pgm", Heightmap::EncodePgm(3, heights));
    std::string why;
    const auto map = Heightmap::FromPgmFile(dir.path() / "t.pgm", "t", why);
    ASSERT_NE(map, nullptr) << why;
    EXPECT_EQ(map->resolution(), 3);
    ASSERT_EQ(map->heights().size(), 9u);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // Samples are 1/65535 apart, so rounding to the nearest is off by at most half a step.
        // 0.0001 scales to 6.55 and is stored as 7, an error of about 0.0000068 against the
        // 0.0000076 allowed; cutting it down to 6 would fail.
        EXPECT_NEAR(map->heights()[i], std::clamp(heights[i], 0.0f, 1.0f), 0.5f / 65535.0f) << i;
    }
}

TEST(Heightmap, UnusableFilesSayWhy) {
    TempDir dir;
    struct Case {
        const char* label;
        std::string bytes;
        const char* why;
    };
    // Sample bytes are built by count because a literal full of zero bytes would end at the first
    // one. The truncated case declares 4 x 4 samples of two bytes, which need 32, and supplies 20.
    const Case cases[] = {
        {"text", "P2\n2 2\n255\n0 0 0 0\n", "no P5 header"},
        {"not square", std::string("P5\n3 2\n255\n") + std::string(6, '\0'), "3 x 2"},
        {"one sample", std::string("P5\n1 1\n255\n") + std::string(1, '\0'), "1 x 1"},
        {"truncated", std::string("P5\n4 4\n65535\n") + std::string(20, '\0'), "truncated"},
        {"no maximum", std::string("P5\n2 2\n0\n") + std::string(4, '\0'), "maximum sample value of 0"},
        {"broken header", "P5\n2 x\n", "broken PGM header"},
    };
    for (const Case& c : cases) {
        dir.Write("bad.pgm", c.bytes);
        std::string why;
        // Failure is a null map with the reason in the out parameter; the loader itself throws
        // nothing here.
        EXPECT_EQ(Heightmap::FromPgmFile(dir.path() / "bad.pgm", "bad", why), nullptr) << c.label;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.label << ": " << why;
    }
    // 8-bit maps read too, with a comment in the header.
    dir.Write("byte.pgm", std::string("P5\n# made by hand\n2 2\n255\n") + std::string("\x00\xff\x80\x00", 4));
    std::string why;
    const auto map = Heightmap::FromPgmFile(dir.path() / "byte.pgm", "byte", why);
    ASSERT_NE(map, nullptr) << why;
    // An 8-bit sample is scaled by the maximum in the header: 0xff gives 255/255, and 0x80 gives
    // 128/255.
    EXPECT_FLOAT_EQ(map->heights()[1], 1.0f);
    EXPECT_NEAR(map->heights()[2], 128.0f / 255.0f, 1e-6f);
}

TEST(Heightmap, SceneFilesNameItForTheRendererAndTheCollider) {
    TempDir content;
    content.Write("build.json", R"({"scenes": ["Hill", "Missing", "Bad"]})");
    // A 2 x 2 map with one corner up: the collider's ray and the renderer's mesh both see it.
    WriteBytes(content.path() / "terrains/hill.pgm", Heightmap::EncodePgm(2, {0, 0, 0, 1}));
    // Both components are given the same size and file, so the drawn and the solid ground should
    // be one surface.
    content.Write("scenes/Hill.json", R"({"objects": [{"name": "Ground", "components": [
        {"type": "TerrainRenderer", "size": [10, 20, 10], "heightmap": "terrains/hill.pgm"},
        {"type": "TerrainCollider", "size": [10, 20, 10], "heightmap": "terrains/hill.pgm"}]}]})");
    content.Write("scenes/Missing.json", R"({"objects": [{"name": "Void", "components": [
        {"type": "TerrainCollider", "heightmap": "terrains/none.pgm"}]}]})");
    content.Write("scenes/Bad.json", R"({"objects": [{"name": "Ground", "components": [
        {"type": "TerrainRenderer", "heightmap": "../outside.pgm"}]}]})");
    TestWorld::Options options;
    options.content = content.path();
    TestWorld world(options);
    ASSERT_TRUE(world.LoadScene("Hill")) << world.scenes().lastError();
    // Starts above the terrain's greatest height of 20 and reaches well below 0, so it has to
    // cross the surface.
    const auto hit = engine::Physics::Raycast(engine::Vector3(9.9f, 50, 9.9f), engine::Vector3::down, 100);
    ASSERT_TRUE(hit);
    // On the plane through the raised corner and its two neighbours the height fraction is u + v -
    // 1. At 9.9 of 10 both are 0.99, which gives 0.98, or 19.6 units.
    EXPECT_NEAR(hit->point.y, 20 * 0.98f, 0.2f);  // nearly at the raised corner (10, 20, 10)
    auto* renderer = engine::GameObject::Find("Ground")->GetComponent<engine::TerrainRenderer>();
    const engine::Mesh* mesh = renderer->ResolveMesh(world.render().meshes());
    // Four samples span a single grid cell, made of two triangles.
    EXPECT_EQ(mesh->triangleCount(), 2u);
    EXPECT_EQ(mesh->vertices.size(), 8u);  // two copies of each of the four samples
    float top = 0;
    for (const auto& v : mesh->vertices) top = std::max(top, v.position.y);
    // The raised sample is 1, scaled by the size's y of 20.
    EXPECT_FLOAT_EQ(top, 20.0f);
    EXPECT_TRUE(world.log().Lines().empty());

    // A missing file: one line naming it, and the collider stays out with its own line.
    ASSERT_TRUE(world.LoadScene("Missing")) << world.scenes().lastError();
    world.StepSeconds(0.1);  // a few physics steps: the collider is settled
    // Zero also shows that the Hill scene's collider left with its scene.
    EXPECT_EQ(engine::PhysicsSystem::Instance().colliderCount(), 0u);
    const auto lines = world.log().Lines();
    ASSERT_EQ(lines.size(), 2u) << (lines.empty() ? std::string() : lines[0]);
    EXPECT_NE(lines[0].find("content/terrains/none.pgm: no such file"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Void"), std::string::npos) << lines[1];

    // A name reaching outside the content: the load fails, naming the field.
    EXPECT_FALSE(world.LoadScene("Bad"));
    EXPECT_NE(world.scenes().lastError().find("TerrainRenderer.heightmap"), std::string::npos)
        << world.scenes().lastError();
}

}  // namespace

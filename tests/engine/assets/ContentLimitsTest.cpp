/*
 * Feeds the loaders content that is too big, too deep or numerically out of range, and checks that
 * each attempt ends in a short message naming the place while the running scene stays up. The
 * fixture writes a build list and a Menu scene to a temporary folder and starts a world on it. The
 * scene tests then write scenes/Broken.json and load it at once, through the queued switch at the
 * end of a frame, or in the background. Files are read when a load is asked for, so writing them
 * after the world exists is enough. The build list and settings tests call their readers directly,
 * without a world.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/BuildList.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SettingsFile.h"
#include "engine/core/BufferLogSink.h"
#include "engine/core/LoadError.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Reserves the full length first, so the 100000 copies used below are appended without regrowing
// the buffer. The count must not be negative: the cast to size_t would turn it into an enormous
// reservation.
std::string Repeat(std::string_view part, int times) {
    std::string out;
    out.reserve(part.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// A scene with one object whose component has the given fields.
std::string SceneWith(const std::string& component) {
    // The component text is pasted in unescaped, so it has to be a complete JSON object. The tail
    // closes, in order, the components array, object X, the objects array and the root.
    return R"({"objects": [{"name": "X", "components": [)" + component + "]}]}";
}

// Far past the 128 levels the reader allows, and deep enough that a parser recursing once per
// level could exhaust the stack before it reported anything. It doubles as the element count of
// the long array case.
constexpr int kDeep = 100000;

// The scene is an owned string because most cases are assembled at run time from repeated parts.
struct BeyondLimits {
    const char* what;
    std::string scene;
    std::vector<std::string> mentions;  // every one must be in the message
};

class ContentLimits : public ::testing::Test {
protected:
    void SetUp() override {
        // Broken is listed although its file doesn't exist yet. A name outside the build list
        // would be refused before any file was opened, and the limits wouldn't be reached.
        content_.Write("build.json", R"({"scenes": ["Menu", "Broken"]})");
        content_.Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
        // Created after the build list is on disk. The world is optional so that construction can
        // wait for this point, and it is declared after content_ so that it is destroyed before
        // the folder it reads from.
        world_.emplace(TestWorld::Options{.content = content_.path()});
    }

    TestWorld& world() { return *world_; }

    TempDir content_;
    std::optional<TestWorld> world_;
};

TEST_F(ContentLimits, FilesBeyondTheLimitsFailWithOneMessageAndTheRunningSceneGoesOn) {
    // The limits are met at two stages. 1e400 exceeds a double (about 1.8e308), so reading the
    // text fails and the message has a file and line. 1e39 fits a double but not a float (about
    // 3.4e38), so it fails later, when the field is filled, and the message names the component
    // field. Nesting counts under a "//" key too; there the line is 2 because of the newline
    // before the key. The padded file holds 17 MiB, one more than allowed.
    const std::vector<BeyondLimits> cases = {
        {"number beyond a double",
         SceneWith(R"({"type": "Rotator", "DegreesPerSecond": [0, 1e400, 0]})"),
         {"content/scenes/Broken.json:1:", "expected a number within the range of a double, found 1e400"}},
        {"negative number beyond a double in a transform",
         R"({"objects": [{"name": "X", "transform": {"position": [-1e400, 0, 0]}}]})",
         {"content/scenes/Broken.json:1:", "found -1e400"}},
        {"integer beyond a double",
         SceneWith(R"({"type": "Rotator", "DegreesPerSecond": [)" + std::string(400, '9') + ", 0, 0]}"),
         {"within the range of a double"}},
        {"number beyond a float",
         SceneWith(R"({"type": "ParticleSystem", "emissionRate": 1e39})"),
         {"components[0] ParticleSystem.emissionRate", "expected a number within the range of a float",
          "found the number 1e+39"}},
        {"vector element beyond a float",
         SceneWith(R"({"type": "Rotator", "DegreesPerSecond": [0, -3.5e38, 0]})"),
         {"Rotator.DegreesPerSecond", "expected [x, y, z]"}},
        {"arrays nested deep in a wrongly typed field",
         SceneWith(R"({"type": "ParticleSystem", "emissionRate": )" + Repeat("[", kDeep) + Repeat("]", kDeep) + "}"),
         {"content/scenes/Broken.json:1:", "expected at most 128 levels of arrays and objects"}},
        {"children nested deep",
         R"({"objects": [)" + Repeat(R"({"name": "A", "children": [)", kDeep) + Repeat("]}", kDeep) + "]}",
         {"content/scenes/Broken.json:1:", "at most 128 levels"}},
        {"nesting under a comment key",
         "{\"objects\": [],\n \"// note\": " + Repeat("{\"a\": ", kDeep) + "1" + Repeat("}", kDeep) + "}",
         {"content/scenes/Broken.json:2:", "at most 128 levels"}},
        {"a long array shown short in the message",
         SceneWith(R"({"type": "ParticleSystem", "emissionRate": [)" + Repeat("123456789,", kDeep) + "0]}"),
         {"ParticleSystem.emissionRate", "expected a number, found an array [123456789,123456789,"}},
        {"file over the size limit",
         SceneWith(R"({"type": "Rotator", "// pad": ")" + std::string(17u << 20, 'x') + "\"}"),
         {"content/scenes/Broken.json", "expected a file of at most 16 MiB"}},
    };
    // Something has to be running first, so that each failure can be shown to leave it alone.
    ASSERT_TRUE(world().LoadScene("Menu"));
    GameObject* menuRoot = world().world().Find("MenuRoot");
    ASSERT_NE(menuRoot, nullptr);
    for (const BeyondLimits& bad : cases) {
        SCOPED_TRACE(bad.what);
        content_.Write("scenes/Broken.json", bad.scene);
        world().log().Clear();
        // This only queues the switch; the load and its message come with the Step that follows.
        SceneManager::LoadScene("Broken");
        world().Step();
        ASSERT_EQ(world().log().Lines().size(), 1u) << "one message per failed load";
        const std::string& message = world().log().Lines().front();
        // The long array case has about a million characters of array text, so this holds only if
        // the message cuts the value it quotes.
        EXPECT_LT(message.size(), 400u) << "the message stays one short line";
        EXPECT_NE(message.find("Scene 'Broken' couldn't be loaded: "), std::string::npos) << message;
        for (const std::string& mention : bad.mentions) EXPECT_NE(message.find(mention), std::string::npos) << message;
        // Comparing pointers shows that the original object survived, not a fresh copy from a
        // reloaded Menu.
        EXPECT_EQ(world().world().Find("MenuRoot"), menuRoot);
    }
}

TEST_F(ContentLimits, BackgroundLoadRefusesAPrefabNestedTooDeepUnderACommentKey) {
    ASSERT_TRUE(world().LoadScene("Menu"));
    content_.Write("prefabs/deep.json",
                   R"({"name": "Deep", "// old": )" + Repeat("[", kDeep) + Repeat("]", kDeep) + "}");
    // The scene itself is valid and the fault sits in the prefab it names, so the message has to
    // point at the prefab file.
    content_.Write("scenes/Broken.json", R"({"objects": [{"prefab": "deep"}]})");
    world().log().Clear();
    auto operation = SceneManager::LoadSceneAsync("Broken");
    // A deadline turns a load that hangs into a failed assertion below instead of a test run that
    // doesn't end.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!operation->isDone() && std::chrono::steady_clock::now() < giveUp) {
        world().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(operation->isDone());
    EXPECT_TRUE(operation->failed());
    ASSERT_EQ(world().log().Lines().size(), 1u);
    EXPECT_NE(world().log().Lines().front().find("content/prefabs/deep.json:1:"), std::string::npos)
        << world().log().Lines().front();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

TEST_F(ContentLimits, PrefabsUsedInsideOneAnotherStopAtTheChainLimit) {
    // The names are all different, so the check for a prefab using itself can't be what stops the
    // load. With the limit of 32 quoted in the message this makes 40 files, p0 to p39.
    const int length = static_cast<int>(PrefabLibrary::kMaxChain) + 8;
    for (int i = 0; i < length; ++i) {
        // For i = 0 the file becomes {"name": "P", "children": [{"prefab": "p1"}]}. The last one
        // has no children, so the chain is finite and only its length is wrong.
        const std::string inner =
            i + 1 < length ? R"(, "children": [{"prefab": "p)" + std::to_string(i + 1) + "\"}]" : "";
        content_.Write("prefabs/p" + std::to_string(i) + ".json", R"({"name": "P")" + inner + "}");
    }
    content_.Write("scenes/Broken.json", R"({"objects": [{"prefab": "p0"}]})");
    EXPECT_FALSE(world().LoadScene("Broken"));
    EXPECT_NE(world().scenes().lastError().find("at most 32 deep"), std::string::npos) << world().scenes().lastError();
}

TEST_F(ContentLimits, AFastEmitterFillsItsCapInsteadOfOverflowingTheCount) {
    // 1e30 fits a float, so the file loads, but the particles due in a single frame are far more
    // than an int can count. The count has to be limited before it is converted.
    content_.Write("scenes/Broken.json",
                   SceneWith(R"({"type": "ParticleSystem", "emissionRate": 1e30, "maxParticles": 50})"));
    ASSERT_TRUE(world().LoadScene("Broken")) << world().scenes().lastError();
    world().Step(3);
    auto* particles = world().world().Find("X")->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->particleCount(), 50);
}

TEST(BuildListLimits, ANumberBeyondADoubleIsALoadErrorWithItsPlace) {
    TempDir content;
    content.Write("build.json", "{\"scenes\": [\"Menu\"],\n \"// x\": 1e400}");
    try {
        BuildList::Load(ContentPaths(content.path()));
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("build.json:2:10: expected a number within the range of a double"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace

// settings.json is read through the same bounded reader: a bad one is one warning naming who asked, and nothing.
TEST(SettingsFileLimits, ABadSettingsFileIsOneWarningAndNothing) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file
        bool missingIsFine;
        const char* mention;  // "" when nothing may be logged
    };
    const std::vector<Case> cases = {
        {"a number beyond a double", R"({"storePage": 1e400})", false, "settings.json"},
        {"nesting beyond the limit", Repeat("[", kDeep) + Repeat("]", kDeep), false, "settings.json"},
        {"an array, not an object", "[1, 2]", false, "is not a JSON object"},
        {"a missing file", "", false, "settings.json"},
        {"a missing file the caller can do without", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir content;
        if (!c.text.empty()) content.Write("settings.json", c.text);
        BufferLogSink log;
        // The sink is a local, so it is registered just around the read and removed before it goes
        // out of scope.
        Debug::AddSink(&log);
        const std::optional<nlohmann::json> read =
            SettingsFile::Read(ContentPaths(content.path()), "Who", c.missingIsFine);
        Debug::RemoveSink(&log);
        EXPECT_FALSE(read.has_value());
        if (*c.mention) {
            ASSERT_EQ(log.LinesAtLeast(LogLevel::Warning).size(), 1u);
            // rfind with start position 0 can match only at the beginning, so this tests that the
            // line starts with the caller's name.
            EXPECT_EQ(log.LinesAtLeast(LogLevel::Warning)[0].rfind("Who: ", 0), 0u)
                << log.LinesAtLeast(LogLevel::Warning)[0];
            EXPECT_NE(log.LinesAtLeast(LogLevel::Warning)[0].find(c.mention), std::string::npos);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
    TempDir content;
    content.Write("settings.json", R"({"storePage": "https://example.invalid/"})");
    const std::optional<nlohmann::json> read = SettingsFile::Read(ContentPaths(content.path()), "Who");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)["storePage"], "https://example.invalid/");
}

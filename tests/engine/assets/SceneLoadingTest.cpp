/*
 * Loads scenes and prefabs from a temporary content folder and checks what becomes of them: filled
 * fields, resolved references, callback order, messages for bad files, and what a scene switch
 * ends or keeps. A probe component appends its callbacks to a shared trace, which is how the tests
 * see order across objects. Loading through the test world happens at once and returns success,
 * while SceneManager queues the switch for the end of a frame, so those tests must step the world
 * before looking. Background loads need frames to go on until the operation reports that it is
 * done. The last test runs the project's own Sample scene instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/LookAt.h"
#include "engine/core/Rotator.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// One list for all probes in the process, kept in a function-local static so that it exists on
// first use. It outlives each test, so the fixture clears it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Records its callbacks and carries one field of each kind scene files can fill.
class LoadProbe : public Behaviour {
public:
    // The strings are the keys scene files must use, and an unregistered key is an error.
    // Registering Add makes it callable by name from events; renaming an entry breaks the files
    // and the messages the tests expect.
    static void Describe(TypeInfo<LoadProbe>& t) {
        t.Field("Count", &LoadProbe::Count)
            .Field("Speed", &LoadProbe::Speed)
            .Field("Label", &LoadProbe::Label)
            .Field("Tint", &LoadProbe::Tint)
            .Field("Other", &LoadProbe::Other)
            .Field("Spinner", &LoadProbe::Spinner)
            .Field("Template", &LoadProbe::Template)
            .Field("Targets", &LoadProbe::Targets)
            .Field("Fired", &LoadProbe::Fired);
        t.Method("Add", &LoadProbe::Add);
    }
    // Prefixed with the object's name, so one list shows the order between objects as well as
    // between callbacks.
    void Awake() override { Trace().push_back(name() + ".Awake"); }
    void Start() override { Trace().push_back(name() + ".Start"); }
    void OnDestroy() override { Trace().push_back(name() + ".OnDestroy"); }
    void Add(int amount) { Count += amount; }

    int Count = 0;
    float Speed = 1.0f;
    std::string Label;
    Color Tint = Color::white;
    Ref<GameObject> Other;
    Ref<Rotator> Spinner;
    Ref<GameObject> Template;
    std::vector<Ref<GameObject>> Targets;
    Event Fired;
};

// A content folder of its own: build list, scenes and prefabs written by the test.
class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before a scene naming the type is loaded, or the file fails with an unknown
        // component type.
        TypeRegistry::Instance().Register<LoadProbe>("LoadProbe");
        Trace().clear();
        // The position in this list is the build index: Menu 0, Level 1, Broken 2. Tests load by
        // these numbers, so the order matters.
        content_.Write("build.json", R"({"scenes": ["Menu", "Level", "Broken"]})");
        content_.Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot", "components": [{"type": "LoadProbe"}]}]})");
        content_.Write("scenes/Level.json", R"({"objects": [{"name": "LevelRoot", "components": [{"type": "LoadProbe"}]}]})");
        // The references start from the prefab's own root name, Jet. They are meant for the
        // instance being made and must still resolve when a scene gives that instance another
        // name.
        content_.Write("prefabs/jet.json", R"({
            "name": "Jet", "tag": "Enemy",
            "components": [{"type": "Rotator", "DegreesPerSecond": [0, 10, 0]},
                           {"type": "LoadProbe", "Count": 1, "Other": "@Jet/Gun", "Spinner": "@Jet"}],
            "children": [{"name": "Gun", "components": [{"type": "LoadProbe", "Label": "gun"}]}]
        })");
        world_.emplace(TestWorld::Options{.content = content_.path()});
    }

    TestWorld& world() { return *world_; }
    // Replaces the file on disk. Scenes are read at each load, so a test can rewrite one between
    // loads.
    void WriteScene(const std::string& name, const std::string& text) { content_.Write("scenes/" + name + ".json", text); }

    TempDir content_;
    std::optional<TestWorld> world_;
};

TEST_F(SceneLoading, FillsFieldsAndResolvesReferencesAndPrefabOverrides) {
    // A points to B, Child and Red, which come later in the file, so references can be resolved
    // only after every object has been made. The overrides on Red change its own component, its
    // child Gun and one reference, while Blue takes the prefab as it is.
    WriteScene("Level", R"({"objects": [
        {"name": "A", "tag": "Player", "layer": 3, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": [{"type": "LoadProbe", "Count": 7, "Speed": 2.5, "Label": "hello", "Tint": "#ff000080",
                         "Other": "@B/Child", "Spinner": "@Red:Rotator", "Template": "prefab:jet",
                         "Targets": ["@B", null, "@Red"]}]},
        {"name": "B", "active": false, "children": [{"name": "Child"}]},
        {"prefab": "jet", "name": "Red", "transform": {"position": [0, 100, 0]},
         "overrides": {"Rotator.DegreesPerSecond": [0, 99, 0], "Gun:LoadProbe.Label": "cannon", "LoadProbe.Other": "@A"}},
        {"prefab": "jet", "name": "Blue"}
    ]})");
    ASSERT_TRUE(world().LoadScene("Level")) << world().scenes().lastError();

    auto* a = world().world().Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 3);
    EXPECT_NEAR(a->transform()->position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 90.0f, 1e-3f);
    auto* probe = a->GetComponent<LoadProbe>();
    EXPECT_EQ(probe->Count, 7);
    EXPECT_FLOAT_EQ(probe->Speed, 2.5f);
    EXPECT_EQ(probe->Label, "hello");
    // The last two digits of the colour are alpha: hex 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(probe->Tint.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_TRUE(probe->Other);
    EXPECT_EQ(probe->Other->name(), "Child");  // inactive objects are reachable by path
    GameObject* red = world().world().Find("Red");
    ASSERT_NE(red, nullptr);
    // "@Red:Rotator" names the object and the component; the prefab's "@Jet" leaves the component
    // to be found from the field's type.
    EXPECT_EQ(probe->Spinner.get(), red->GetComponent<Rotator>());
    ASSERT_TRUE(probe->Template);
    // "prefab:jet" gives the prefab's template to create copies from, not an object placed in the
    // scene.
    EXPECT_TRUE(probe->Template->isTemplate());
    ASSERT_EQ(probe->Targets.size(), 3u);
    EXPECT_EQ(probe->Targets[0]->name(), "B");
    // A null entry keeps its place as an empty reference, so the indices match the file.
    EXPECT_FALSE(probe->Targets[1]);
    EXPECT_EQ(probe->Targets[2].get(), red);

    // Overrides change one instance only; references inside a prefab land on that instance.
    GameObject* blue = world().world().Find("Blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(red->tag(), "Enemy");
    EXPECT_FLOAT_EQ(red->GetComponent<Rotator>()->DegreesPerSecond.y, 99.0f);
    EXPECT_FLOAT_EQ(blue->GetComponent<Rotator>()->DegreesPerSecond.y, 10.0f);
    EXPECT_EQ(red->transform()->Find("Gun")->gameObject()->GetComponent<LoadProbe>()->Label, "cannon");
    EXPECT_EQ(blue->transform()->Find("Gun")->gameObject()->GetComponent<LoadProbe>()->Label, "gun");
    // An override's reference is looked up in the scene, so "@A" finds the scene's object, whereas
    // Blue's untouched "@Jet/Gun" stays within Blue.
    EXPECT_EQ(red->GetComponent<LoadProbe>()->Other.get(), a);
    EXPECT_EQ(blue->GetComponent<LoadProbe>()->Other.get(), blue->transform()->Find("Gun")->gameObject());
    EXPECT_EQ(blue->GetComponent<LoadProbe>()->Spinner.get(), blue->GetComponent<Rotator>());
    EXPECT_EQ(blue->transform()->position(), Vector3::zero);
    EXPECT_NEAR(red->transform()->position().y, 100.0f, 1e-4f);
}

TEST_F(SceneLoading, EveryObjectWakesBeforeAnyStartsAndStartWaitsForTheFrame) {
    WriteScene("Level", R"({"objects": [
        {"name": "One", "components": [{"type": "LoadProbe"}], "children": [{"name": "Two", "components": [{"type": "LoadProbe"}]}]},
        {"name": "Three", "components": [{"type": "LoadProbe", "enabled": false}]},
        {"name": "Four", "active": false, "components": [{"type": "LoadProbe"}]}
    ]})");
    ASSERT_TRUE(world().LoadScene("Level"));
    // Parents wake before their children, and siblings in file order. A disabled component still
    // wakes, but nothing on the inactive Four does.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"One.Awake", "Two.Awake", "Three.Awake"}));
    world().Step();
    // Three is missing from the starts because its component is disabled.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"One.Awake", "Two.Awake", "Three.Awake", "One.Start", "Two.Start"}));
}

TEST_F(SceneLoading, BoundEventCallsMethodsWithArgumentsAndSetActive) {
    // Three ways to name a target: the component itself, an object on which the method is looked
    // up, and the object's own SetActive, which isn't a component method.
    WriteScene("Level", R"({"objects": [
        {"name": "Counter", "components": [{"type": "LoadProbe"}]},
        {"name": "Panel"},
        {"name": "Button", "components": [{"type": "LoadProbe", "Fired": [
            {"target": "@Counter:LoadProbe", "method": "Add", "arg": 5},
            {"target": "@Counter", "method": "Add", "arg": 2},
            {"target": "@Panel", "method": "SetActive", "arg": false}]}]}
    ]})");
    ASSERT_TRUE(world().LoadScene("Level")) << world().scenes().lastError();
    // Fetched before the event switches it off, so the check below doesn't depend on looking up an
    // inactive object by name.
    GameObject* panel = world().world().Find("Panel");
    world().world().Find("Button")->GetComponent<LoadProbe>()->Fired.Invoke();
    // Starts at 0 and gets 5 and 2 from the two bound calls.
    EXPECT_EQ(world().world().Find("Counter")->GetComponent<LoadProbe>()->Count, 7);
    EXPECT_FALSE(panel->activeSelf());
}

struct BadFile {
    const char* what;
    const char* scene;
    std::vector<const char*> mentions;  // every one must be in the message
};

TEST_F(SceneLoading, BadFilesFailWithOneMessageAndTheRunningSceneGoesOn) {
    // Syntax errors are located by line and column: 2:16 is the brace right after the trailing
    // comma, where another key had to follow. Errors in well-formed files are located by path
    // instead, such as objects[0] "X".components[0], because the fault is found after parsing.
    const std::vector<BadFile> cases = {
        {"syntax error", "{\"objects\": [\n  {\"name\": \"X\",}\n]}", {"content/scenes/Broken.json:2:16", "syntax error", "expected string literal"}},
        {"unknown component type",
         R"({"objects": [{"name": "X", "components": [{"type": "Warp"}]}]})",
         {"content/scenes/Broken.json", "objects[0] \"X\".components[0] Warp.type", "expected a component type",
          "found the text \"Warp\""}},
        {"unknown field",
         R"({"objects": [{"name": "X", "components": [{"type": "LoadProbe", "Cuont": 1}]}]})",
         {"components[0] LoadProbe.Cuont", "unknown field 'Cuont'"}},
        {"wrong value type",
         R"({"objects": [{"name": "X", "components": [{"type": "LoadProbe", "Count": "many"}]}]})",
         {"LoadProbe.Count", "expected an integer", "found the text \"many\""}},
        {"integer given a fraction",
         R"({"objects": [{"name": "X", "components": [{"type": "LoadProbe", "Count": 1.5}]}]})",
         {"LoadProbe.Count", "expected an integer", "found the number 1.5"}},
        {"missing reference",
         R"({"objects": [{"name": "X", "components": [{"type": "LoadProbe", "Other": "@Nobody/Here"}]}]})",
         {"LoadProbe.Other", "expected an object at \"@Nobody/Here\", found none"}},
        {"reference to a missing component",
         R"({"objects": [{"name": "X", "components": [{"type": "LoadProbe", "Spinner": "@X:Rotator"}]}]})",
         {"LoadProbe.Spinner", "expected a Rotator on \"@X:Rotator\", found none"}},
        {"unknown prefab",
         R"({"objects": [{"prefab": "ghost"}]})",
         {"objects[0] (prefab \"ghost\").prefab", "content/prefabs/ghost.json", "found none"}},
        {"prefab name leaving the content folder",
         R"({"objects": [{"prefab": "../../etc/passwd"}]})",
         {"not a valid prefab name"}},
        {"override of a missing component",
         R"({"objects": [{"prefab": "jet", "overrides": {"Gun:Rotator.DegreesPerSecond": [0, 0, 0]}}]})",
         {"overrides.\"Gun:Rotator.DegreesPerSecond\"", "expected a component Rotator on 'Gun', found none"}},
        {"event method missing",
         R"({"objects": [{"name": "X", "components": [{"type": "LoadProbe", "Fired": [{"target": "@X", "method": "Explode"}]}]}]})",
         {"Fired[0].target", "expected a method 'Explode' on 'X', found none"}},
        {"event argument of the wrong type",
         R"({"objects": [{"name": "X", "components": [{"type": "LoadProbe", "Fired": [{"target": "@X", "method": "Add", "arg": "lots"}]}]}]})",
         {"Fired[0].target", "expected an integer as the argument of 'Add', found a text"}},
        {"unknown object key",
         R"({"objects": [{"name": "X", "colour": "red"}]})",
         {"objects[0] \"X\".colour", "unknown key 'colour'"}},
        {"objects not an array", R"({"objects": {}})", {"objects", "expected an array of objects", "found an object"}},
    };
    ASSERT_TRUE(world().LoadScene("Menu"));
    GameObject* menuRoot = world().world().Find("MenuRoot");
    ASSERT_NE(menuRoot, nullptr);
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        // Must be on disk before the Step below, which does the loading.
        WriteScene("Broken", bad.scene);
        world().log().Clear();
        SceneManager::LoadScene("Broken");
        world().Step();
        ASSERT_EQ(world().log().Lines().size(), 1u) << "one message per failed load";
        const std::string& message = world().log().Lines().front();
        EXPECT_NE(message.find("Scene 'Broken' couldn't be loaded: "), std::string::npos) << message;
        for (const char* mention : bad.mentions) EXPECT_NE(message.find(mention), std::string::npos) << message;
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
        // An unchanged pointer shows that the running scene wasn't torn down and rebuilt around
        // the failed load.
        EXPECT_EQ(world().world().Find("MenuRoot"), menuRoot);
    }
}

TEST_F(SceneLoading, PrefabUsingItselfIsAnErrorNotARecursion) {
    // The prefab contains itself directly. The message asked for below names the repeated prefab,
    // so the repeat has to be noticed before the general limit on chain length is reached.
    content_.Write("prefabs/loop.json", R"({"name": "Loop", "children": [{"prefab": "loop"}]})");
    WriteScene("Broken", R"({"objects": [{"prefab": "loop"}]})");
    EXPECT_FALSE(world().LoadScene("Broken"));
    EXPECT_NE(world().scenes().lastError().find("prefab 'loop' uses itself"), std::string::npos)
        << world().scenes().lastError();
}

TEST_F(SceneLoading, SwitchHappensAtTheEndOfTheFrameByNameOrIndex) {
    ASSERT_TRUE(world().LoadScene("Menu"));
    // Lets MenuRoot start, which the trace below expects.
    world().Step();
    SceneManager::LoadScene(1);
    EXPECT_NE(world().world().Find("MenuRoot"), nullptr) << "the old scene lives out the frame";
    world().Step();
    EXPECT_EQ(world().world().Find("MenuRoot"), nullptr);
    EXPECT_NE(world().world().Find("LevelRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // The old scene is destroyed before the new one wakes. LevelRoot.Start is absent because the
    // switch came at the end of the frame and Start waits for the next one.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"MenuRoot.Awake", "MenuRoot.Start", "MenuRoot.OnDestroy",
                                                 "LevelRoot.Awake"}));
    SceneManager::LoadScene("Menu");
    world().Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

TEST_F(SceneLoading, UnknownNamesAndIndicesAreRefusedWithAMessage) {
    ASSERT_TRUE(world().LoadScene("Menu"));
    world().log().Clear();
    SceneManager::LoadScene("Nowhere");
    // The build list has three entries, so 7 is out of range.
    SceneManager::LoadScene(7);
    // Gives a request that was wrongly accepted the chance to switch, so that the check on the
    // active scene means something.
    world().Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_TRUE(world().log().Contains("Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
    EXPECT_TRUE(world().log().Contains("build index 7"));
}

TEST_F(SceneLoading, KeptObjectsSurviveALoadAndEverythingElseEndsWithItsInvokesAndRoutines) {
    ASSERT_TRUE(world().LoadScene("Menu"));
    GameObject* menuRoot = world().world().Find("MenuRoot");
    auto* probe = menuRoot->GetComponent<LoadProbe>();
    GameObject* kept = GameObject::Create("Kept");
    GameObject* keptChild = GameObject::Create("KeptChild", kept->transform());
    // Marks just the parent; the child is expected to survive because it hangs below it.
    Object::DontDestroyOnLoad(kept);
    probe->InvokeRepeating("Add", 0.1f, 0.1f);  // takes an argument: refused with a log line
    EXPECT_TRUE(world().log().Contains("Trying to Invoke method: LoadProbe.Add couldn't be called."));
    GameObject::Create("Later")->AddComponent<LoadProbe>()->Invoke("Start", 5.0f);
    // The probe is passed as a parameter rather than captured. Parameters are copied into the
    // coroutine's own frame, while captures live in the lambda object, a temporary that is gone
    // when this statement ends. The loop has no exit, so the routine stops only when its owner is
    // destroyed.
    probe->StartRoutine([](LoadProbe* p) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++p->Count;
        }
    }(probe));
    // The reference turns empty when its object is destroyed. The raw menuRoot pointer can't tell
    // and must not be used after the switch.
    Ref<GameObject> menuRef = menuRoot;
    world().Step(3);
    EXPECT_EQ(world().world().scheduler().RoutineCount(), 1u);
    SceneManager::LoadScene("Level");
    world().Step();
    EXPECT_FALSE(menuRef);
    EXPECT_EQ(world().world().scheduler().RoutineCount(), 0u);
    EXPECT_EQ(world().world().scheduler().InvokeCount(), 0u);
    EXPECT_EQ(world().world().Find("Kept"), kept);
    EXPECT_EQ(world().world().Find("KeptChild"), keptChild);
    world().Step(5);  // nothing left of the menu runs
}

TEST_F(SceneLoading, BackgroundLoadSwitchesWhenReadyAndReportsProgress) {
    ASSERT_TRUE(world().LoadScene("Menu"));
    // Returns at once with an operation to poll; the switch itself takes place during one of the
    // later steps.
    auto operation = SceneManager::LoadSceneAsync("Level");
    // The files are read on another thread: frames go on until it is done, however long that takes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!operation->isDone() && std::chrono::steady_clock::now() < giveUp) {
        world().Step();
        // Gives the reading thread time to work instead of spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!operation->isDone()) {
            // Until the operation is done the old scene must be there in full, however many frames
            // pass.
            EXPECT_NE(world().world().Find("MenuRoot"), nullptr);
        }
    }
    // Separates a timeout from a failed load: leaving the loop at the deadline stops the test
    // here.
    ASSERT_TRUE(operation->isDone());
    EXPECT_FALSE(operation->failed());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_NE(world().world().Find("LevelRoot"), nullptr);
    EXPECT_EQ(world().world().Find("MenuRoot"), nullptr);
}

TEST_F(SceneLoading, BackgroundLoadOfABrokenSceneFailsAndKeepsTheScene) {
    ASSERT_TRUE(world().LoadScene("Menu"));
    // Written before the request, because the other thread may open the file as soon as the load
    // begins. The JSON is well formed; only the component type is unknown.
    WriteScene("Broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    auto operation = SceneManager::LoadSceneAsync("Broken");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!operation->isDone() && std::chrono::steady_clock::now() < giveUp) {
        world().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(operation->isDone());
    // A failed operation also counts as done, so code waiting for isDone must check failed as
    // well.
    EXPECT_TRUE(operation->failed());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_TRUE(world().log().Contains("content/scenes/Broken.json"));
}

}  // namespace

TEST(ProjectContent, SampleSceneLoadsAndRuns) {
    // Default options use the project's real content, so the names and values below are tied to
    // the Sample scene and must change along with it.
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Sample")) << world.scenes().lastError();
    GameObject* beaconA = world.world().Find("Beacon A");
    GameObject* beaconB = world.world().Find("Beacon B");
    ASSERT_NE(beaconA, nullptr);
    ASSERT_NE(beaconB, nullptr);
    // The beacons turn at different speeds, so each must have received its own value.
    EXPECT_FLOAT_EQ(beaconA->GetComponent<Rotator>()->DegreesPerSecond.y, 180.0f);
    EXPECT_FLOAT_EQ(beaconB->GetComponent<Rotator>()->DegreesPerSecond.y, 45.0f);
    GameObject* lampA = beaconA->transform()->Find("Lamp")->gameObject();
    EXPECT_FALSE(lampA->GetComponent<Rotator>()->enabled());
    // The target is a Transform, so the reference has to lead to that component of the beacon and
    // not to the object.
    EXPECT_EQ(lampA->GetComponent<LookAt>()->Target.get(), beaconA->transform());
    // Slightly more than a second, so that the event due at one second falls inside the simulated
    // time even if the frames don't add up to it exactly.
    world.StepSeconds(1.05);
    EXPECT_TRUE(world.log().Contains("Sample: one second in, Beacon B goes dark"));
    EXPECT_FALSE(beaconB->activeSelf());
    EXPECT_TRUE(beaconA->activeSelf());
}

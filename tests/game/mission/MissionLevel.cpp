/*
 * Builds a small content folder with a generated level scene and drives it in a headless world.
 * The constructor turns a LevelSetup into JSON, writes it beside a build list, a bare menu and a
 * copy of the project's debrief scene, and then creates the world on that folder. Tests call Load
 * before anything that needs the hub or an object by name, then move the clock with StepTo. The
 * accessors look up the running scene at each call, so what they returned for a level must not be
 * used after another scene has replaced it.
 */
#include "tests/game/mission/MissionLevel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/assets/SceneManager.h"

namespace mission_tests {

namespace {

// Returns the whole text, or an empty string when the file cannot be opened; no error is raised
// here.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Inactive course items named Ring0, Ring1, ... with their trigger, a marker child and a bobbing one.
std::string CourseItems(const char* name, const char* type, int count, std::string& list) {
    // Produces two pieces of JSON at once: the objects as the return value, and the references to
    // them appended to list. For the name Ring and a count of 2, list becomes "@Ring0", "@Ring1"
    // and the objects stand at z 100 and 200, at the aircraft's height of 1000. A count of 0
    // leaves both empty, which still gives a valid empty array in the hub.
    std::string objects;
    for (int i = 0; i < count; ++i) {
        const std::string item = std::string(name) + std::to_string(i);
        list += (i ? ", " : "") + ("\"@" + item + "\"");
        // The text of each object begins with its comma, so the result can be appended straight
        // after the last fixed object of the scene, even when there are no items.
        objects += R"(,
  {"name": ")" + item +
                   R"(", "active": false, "transform": {"position": [0, 1000, )" + std::to_string(100 * (i + 1)) +
                   R"(]}, "components": [{"type": ")" + type +
                   R"("}, {"type": "SphereCollider", "isTrigger": true, "radius": 5}],
   "children": [{"name": "Spot"}, {"name": "Marker", "components": [{"type": "TweenPosition", "Style": "PingPong"}]}]})";
    }
    return objects;
}

std::string LevelScene(const LevelSetup& s) {
    std::string rings;
    std::string targets;
    // Has to run before hubFields is put together, because these calls also fill rings and
    // targets. A negative object count means as many as the total: rings 12 with ringObjects -1
    // gives Ring0 to Ring11, while ringObjects 0 keeps the total of 12 with no objects behind it.
    const std::string items =
        CourseItems("Ring", "Ring", s.ringObjects < 0 ? s.rings : s.ringObjects, rings) +
        CourseItems("Target", "Target", s.targetObjects < 0 ? s.targets : s.targetObjects, targets);
    const std::string controls =
        s.controls ? R"(, {"type": "PlayerController"}, {"type": "FlightSystem"})" : std::string();
    // The setup's strings go in unescaped: kind lands inside quotes, while timerValues must itself
    // be a JSON value such as [10, 8]. A reference gives a path from a root object, and a part
    // after the colon picks a component on it.
    const std::string hubFields = R"("mission": ")" + s.kind + R"(", "Level": )" + std::to_string(s.level) + R"(,
       "Player": "@Player", "Notification": "@Canvas/Notification:Text", "Timer": "@Canvas/Timer:Text",
       "Fuel": "@Canvas/FuelBar:Image", "RingsCount": "@Canvas/Rings:Text", "TargetCount": "@Canvas/Targets:Text",
       "ShareButtonPointer": "@Canvas/SharePointer", "SwitchCameraPointer": "@Canvas/CameraPointer",
       "TotalRingCount": )" + std::to_string(s.rings) +
                                  R"(, "TotalTargetCount": )" + std::to_string(s.targets) + R"(,
       "Rings": [)" + rings + R"(], "Targets": [)" +
                                  targets + R"(], "TimerValues": )" + s.timerValues + R"(,
       "InGameUI": "@Canvas/InGame", "Collectiontext": "@Canvas/Praise:Text", "TargetHp": "@Canvas/HpFrame/Hp:Image",
       "TimerText": "@Canvas/TimerText:Text", "FuelFinishText": "@Canvas/TimeUp",
       "CollectionResponse": ["GOOD", "GREAT", "PERFECT"])";
    const std::string secondHub =
        s.secondHub ? R"(, {"name": "Hub2", "components": [{"type": "MissionInfo", "mission": "ModernNight"}]})"
                    : std::string();
    // The aircraft's body starts without gravity, so it holds its height until something in the
    // game changes that; the fuel tests rely on this. The names and paths here must match the
    // references in hubFields and the names the tests look up.
    return R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "transform": {"position": [0, 1000, 0]},
   "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"})" +
           controls + R"(]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Notification", "active": false, "components": [{"type": "Text"},
      {"type": "TweenColor", "enabled": false, "From": [1, 1, 1, 0], "To": [1, 1, 1, 1], "Duration": 3}]},
    {"name": "Timer", "components": [{"type": "Text", "Content": "--"}]},
    {"name": "Rings", "components": [{"type": "Text"}]},
    {"name": "Targets", "components": [{"type": "Text"}]},
    {"name": "SharePointer", "active": false},
    {"name": "InGame", "active": false},
    {"name": "Praise", "active": false, "components": [{"type": "Text"},
      {"type": "TweenColor", "enabled": false, "From": [1, 1, 1, 1], "To": [1, 1, 1, 0], "Duration": 1}]},
    {"name": "HpFrame", "components": [{"type": "RectTransform", "SizeDelta": [100, 10]}], "children": [
      {"name": "Hp", "components": [{"type": "Image", "FillMethod": "Horizontal"}]}]},
    {"name": "TimerText", "components": [{"type": "Text"}]},
    {"name": "TimeUp", "active": false},
    {"name": "CameraPointer", "active": false},
    {"name": "FuelBar", "components": [{"type": "Image", "Color": [0.2, 0.8, 0.3, 1], "FillMethod": "Horizontal"},
      {"type": "TweenFill", "enabled": false, "From": 1, "To": 0, "Duration": 100},
      {"type": "TweenColor", "enabled": false, "From": [1, 0, 0, 1], "To": [0.2, 0.8, 0.3, 1], "Duration": 0.5}]}
  ]},
  {"name": "Hub", "components": [{"type": "MissionInfo", )" +
           hubFields + R"(}]})" + secondHub + R"(,
  {"name": "PickupA", "tag": "Fuel", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "PickupB", "tag": "Fuel", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Pickups", "components": [{"type": "Fuel", "Gasoline": ["@PickupA", "@PickupB"]}]})" +
           items + R"(
]})";
}

}  // namespace

// Must equal the FuelBar colour in LevelScene, which is also the end colour of its flash tween,
// because the tests compare the two exactly.
const engine::Color MissionLevel::kBarColor(0.2f, 0.8f, 0.3f, 1.0f);

MissionLevel::MissionLevel(LevelSetup setup) {
    // The order sets the build positions, so the menu is 0 and the debrief 1.
    content_.Write("build.json", R"({"scenes": ["Menu", "Debrief", "Level"]})");
    content_.Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
    content_.Write("scenes/Debrief.json",
                   ReadFile(testing_support::TestWorld::ProjectContent() / "scenes" / "Debrief.json"));
    content_.Write("scenes/Level.json", LevelScene(setup));
    // Created last, when the files it is pointed at are in place. It is also declared after
    // content_, so it is destroyed before the folder object.
    world_ = std::make_unique<testing_support::TestWorld>(
        testing_support::TestWorld::Options{.content = content_.path(), .frameDelta = setup.frameDelta});
}

// Goes through the shared instance, which is null before a level is loaded and after it ends. A
// reference cannot express that, so the failure is recorded and the whole test program stops.
game::MissionInfo& MissionLevel::hub() const {
    game::MissionInfo* hub = game::MissionInfo::instance.get();
    if (!hub) {
        ADD_FAILURE() << "the level has no mission hub";
        std::abort();
    }
    return *hub;
}

engine::GameObject& MissionLevel::Object(const std::string& name) const {
    engine::GameObject* object = engine::GameObject::Find(name);
    if (!object) {
        ADD_FAILURE() << "no active object '" << name << "'";
        std::abort();
    }
    return *object;
}

void MissionLevel::StepTo(double seconds) {
    // Remembered because a new scene restarts the clock: without the check, a wait for 122 s that
    // ends in another scene would run on there for up to another 122 s. The 1e-4 absorbs rounding
    // in sums of 1/60 s, which could otherwise cost one frame too many, and is far smaller than a
    // frame. A time already reached runs no frame.
    const int scene = engine::Engine::Current().world().sceneId();
    while (Now() < seconds - 1e-4 && engine::Engine::Current().world().sceneId() == scene) world_->Step();
}

double MissionLevel::Now() { return engine::Time::timeSinceLevelLoad(); }

std::string MissionLevel::ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

bool MissionLevel::Load(const std::string& scene) { return world_->LoadScene(scene); }

}  // namespace mission_tests

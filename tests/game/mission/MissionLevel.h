#pragma once

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenFill.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace mission_tests {

// What a test level holds besides the hub of the given kind.
struct LevelSetup {
    std::string kind = "ModernCity";
    int level = 2;
    bool controls = false;   // the player's aircraft carries PlayerController and FlightSystem
    bool secondHub = false;  // a second MissionInfo further down the scene
    int rings = 0;           // TotalRingCount
    int targets = 0;         // TotalTargetCount
    int ringObjects = -1;    // rings and targets laid out and listed; -1: as many as counted
    int targetObjects = -1;
    std::string timerValues = "[10, 8]";  // TimerValues
    float frameDelta = 0.25f;             // exact in binary, so the level clock lands on the times the rules name
};

// A level scene written as a file (content: "Menu" at build position 0, the real "Debrief" at 1, then
// "Level"), loaded in a headless world. The notification line starts hidden with a 3 s colour tween;
// the fuel bar is green with a draining fill tween and a red flash tween; two pickups under a Fuel.
// A course's rings and targets ("Ring0", "Target0", ...) start inactive, listed in the hub, with a
// praise line, an in-flight interface, a target bar in its frame, a countdown text and a time-up line.
class MissionLevel {
public:
    explicit MissionLevel(LevelSetup setup = {});

    testing_support::TestWorld& world() { return *world_; }
    game::MissionInfo& hub() const;
    engine::Text& notification() const { return *hub().Notification; }
    engine::TweenColor& notificationTween() const { return *notification().GetComponent<engine::TweenColor>(); }
    engine::Text& timer() const { return *hub().Timer; }
    engine::Image& fuelBar() const { return *hub().Fuel; }
    engine::TweenFill& fuelDrain() const { return *fuelBar().GetComponent<engine::TweenFill>(); }
    engine::TweenColor& fuelFlash() const { return *fuelBar().GetComponent<engine::TweenColor>(); }
    engine::GameObject& player() const { return *hub().Player; }
    engine::Rigidbody& body() const { return *player().GetComponent<engine::Rigidbody>(); }
    engine::GameObject& Object(const std::string& name) const;  // by name, in the running scene

    static const engine::Color kBarColor;

    // Steps frames until the level clock reads seconds (the first frame after loading reads one
    // frame's time), or until another scene takes over, which starts its own clock.
    void StepTo(double seconds);
    static double Now();
    static std::string ActiveScene();
    bool Load(const std::string& scene = "Level");  // now, by name; the reason is in lastError()
    const std::string& lastError() { return world_->scenes().lastError(); }

private:
    testing_support::TempDir content_;
    std::unique_ptr<testing_support::TestWorld> world_;
};

}  // namespace mission_tests

/*
 * Runs one level by its mission kind: a table row gives the rule, the goal, the time limit and the
 * method to call at the end. Awake claims the shared instance, Start announces the objective or
 * opens a course, and Update applies the row's rule to counters such as KillCount. Results go out
 * as delayed calls by name, which store menu keys and load the next scene. Two clocks re-arm
 * themselves each second, one for fuel and one for the fourth course's targets; both end by
 * setting FuelEnd, and Update then pushes the aircraft down.
 */
#include "game/mission/MissionInfo.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/services/analytics/CustomEvents.h"
#include "engine/services/analytics/LoggedEvents.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenFill.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"
#include "game/mission/PrefKeys.h"
#include "game/mission/Progress.h"
#include "game/mission/Ring.h"
#include "game/mission/Target.h"

namespace engine {

// Pairs each mission's name with its number. The same numbers index the rows in KindOf, so a new
// kind needs an entry here and a row there, at the same position.
template <>
struct EnumNames<game::MissionInfo::Mission> {
    static constexpr std::pair<const char*, int> values[] = {
        {"Invasion", 0},      {"ModernNight", 1},   {"ModernDay", 2},    {"ModernCity", 3},
        {"FreeRoam", 4},      {"TrainingOne", 5},   {"TrainingTwo", 6},  {"TrainingThree", 7},
        {"TrainingFour", 8},  {"Multiplayer", 9},   {"MissionFive", 10}, {"MissionSix", 11},
        {"MissionSeven", 12}, {"MissionEight", 13}, {"MissionNine", 14}, {"MissionTen", 15},
    };
};

}  // namespace engine

namespace game {

namespace {

constexpr float kObjectiveDelay = 2.0f;
constexpr float kObjectiveDuration = 5.0f;
// Serves both as the length of the result's colour tween and as the delay before the closing step,
// so the message has run its course when the scene changes.
constexpr float kResultDuration = 2.0f;
constexpr float kFuelStartDelay = 1.0f;
// FuelTimer burns one unit a second, so a full tank lasts 100 seconds.
constexpr float kFullTank = 100.0f;
constexpr float kLowFuel = 25.0f;
constexpr float kFallAcceleration = 100.0f;

// A null widget gives a null tween, so callers need to test only the one pointer.
engine::TweenColor* ColorTweenOf(const engine::Component* widget) {
    return widget ? widget->GetComponent<engine::TweenColor>() : nullptr;
}

// Writes into the text only when it changes; the capacity reserved once keeps later counts from
// allocating.
void SetContent(engine::Text& text, std::string_view content) {
    if (text.Content == content) return;
    // The longest counter line fits: "TARGETS TO DESTROY : " has 21 characters and a 32-bit number
    // at most 11, which makes 32.
    if (text.Content.capacity() < 48) text.Content.reserve(48);
    text.Content.assign(content);
}

}  // namespace

// What decides a level of a kind: the rule it runs, its numbers and the steps it ends with.
struct MissionInfo::Kind {
    enum class Rule { None, Bunkers, Kills, Rings, Targets };
    enum Flags : unsigned { Fuel = 1u, LogsLadder = 2u };  // the fuel clock runs; a win logs the stored "Mission"

    // Read only by the static_assert in KindOf, which uses it to prove that the row stands at its
    // own number.
    Mission mission;
    Rule rule;
    int goal;               // kills to win; for Bunkers, the exact count of bunkers
    float limit;            // seconds since the level loaded; 0: none
    int ladderFrom;         // the stored "Mission" a win moves on by one; -1: none
    // The steps are method names handed to Invoke, so each must be spelled as Describe registers
    // it.
    std::string_view step;  // run after a win
    std::string_view timeUpStep;
    std::string_view course;  // the line a course announces; kill kinds announce their goal
    unsigned flags;
    std::string_view flag = {};  // a course's stored key: 1 once its instructions were shown

    bool timed() const { return limit > 0.0f; }
    bool runsFuel() const { return (flags & Fuel) != 0; }
};

// Looks the row up by the mission's number. A negative number becomes a huge index in the cast and
// ends, like one that is too large, at the MissionTen row, which has no rule, no fuel and no step.
const MissionInfo::Kind& MissionInfo::KindOf(Mission m) {
    using M = Mission;
    using R = Kind::Rule;
    constexpr unsigned F = Kind::Fuel;
    constexpr std::string_view rings = "COLLECT ALL RINGS";
    constexpr std::string_view targets = "SHOOT ALL TARGETS";
    constexpr std::string_view failed = "ModernNightFailed";
    // One row per kind, in the enumeration's order:
    // kind, rule, goal, limit (s), ladder from, win step, time-up step, course line, flags, course key
    static constexpr Kind kinds[] = {
        {M::Invasion, R::Bunkers, 5, 0.0f, 4, "InvasionComplete", {}, {}, F},
        {M::ModernNight, R::Kills, 25, 300.0f, 10, "ModernNightComplete", failed, {}, F},
        {M::ModernDay, R::Kills, 20, 0.0f, 7, "ModernDayComplete", {}, {}, F},
        {M::ModernCity, R::Kills, 10, 0.0f, 5, "ModernDayCityComplete", {}, {}, F},
        {M::FreeRoam, R::None, 0, 0.0f, -1, {}, {}, {}, F},
        {M::TrainingOne, R::Rings, 0, 0.0f, 0, "TrainingOneComplete", {}, rings, 0, PrefKeys::TrainingOne},
        {M::TrainingTwo, R::Rings, 0, 0.0f, 1, "TrainingOneComplete", {}, rings, 0, PrefKeys::TrainingTwo},
        {M::TrainingThree, R::Targets, 0, 0.0f, 2, "TrainingThreeComplete", {}, targets, 0, PrefKeys::TrainingThree},
        {M::TrainingFour, R::Targets, 0, 0.0f, 3, "TrainingFourComplete", {}, targets, 0, PrefKeys::TrainingFour},
        {M::Multiplayer, R::None, 0, 0.0f, -1, {}, {}, {}, 0},
        {M::MissionFive, R::Kills, 25, 180.0f, 8, "ModernNightComplete", failed, {}, F},
        {M::MissionSix, R::Kills, 20, 180.0f, 11, "ModernNightComplete", failed, {}, F},
        {M::MissionSeven, R::Kills, 10, 120.0f, 6, "ModernNightComplete", failed, {}, F | Kind::LogsLadder},
        {M::MissionEight, R::Kills, 30, 0.0f, 9, "ModernDayComplete", {}, {}, F},
        {M::MissionNine, R::Kills, 20, 120.0f, -1, "ModernNightComplete", failed, {}, F},
        {M::MissionTen, R::None, 0, 0.0f, -1, {}, {}, {}, 0},
    };
    // The lookup goes by position alone, so a misplaced row would quietly give a level another
    // one's rules. The build stops instead.
    static_assert(
        [] {
            for (std::size_t i = 0; i < std::size(kinds); ++i) {
                if (static_cast<std::size_t>(kinds[i].mission) != i) return false;
            }
            return true;
        }(),
        "one row per kind, in the enumeration's order");
    const auto index = static_cast<std::size_t>(m);  // a number past the kinds: an empty level
    return index < std::size(kinds) ? kinds[index] : kinds[static_cast<std::size_t>(M::MissionTen)];
}

namespace {

// "KILL 10 ENEMIES", "KILL 25 ENEMIES IN 5 MINS": the kill goal and its limit in whole minutes.
std::string ObjectiveOf(int goal, float limit) {
    std::string text = "KILL " + std::to_string(goal) + " ENEMIES";
    if (limit > 0.0f) {
        // The cast drops part minutes: 180 s reads "IN 3 MINS", but 90 s would read "IN 1 MIN".
        // Limits in the table are therefore whole minutes.
        const int minutes = static_cast<int>(limit / 60.0f);
        text += " IN " + std::to_string(minutes) + (minutes == 1 ? " MIN" : " MINS");
    }
    return text;
}

}  // namespace

// The method names matter as much as the fields: the table's steps and the self-scheduled
// FuelTimer and TargetTime are called through these strings, so a rename has to be made in both
// places.
void MissionInfo::Describe(engine::TypeInfo<MissionInfo>& t) {
    t.Field("mission", &MissionInfo::mission);
    t.Field("Player", &MissionInfo::Player);
    t.Field("CurrentCamera", &MissionInfo::CurrentCamera);
    t.Field("GameOverPop", &MissionInfo::GameOverPop);
    t.Field("MissionCompletePop", &MissionInfo::MissionCompletePop);
    t.Field("ShareButtonPointer", &MissionInfo::ShareButtonPointer);
    t.Field("SwitchCameraPointer", &MissionInfo::SwitchCameraPointer);
    t.Field("Notification", &MissionInfo::Notification);
    t.Field("Level", &MissionInfo::Level);
    t.Field("canShoot", &MissionInfo::canShoot);
    t.Field("BunkerDestoryCount", &MissionInfo::BunkerDestoryCount);
    t.Field("KillCount", &MissionInfo::KillCount);
    t.Field("TargetKills", &MissionInfo::TargetKills);
    t.Field("Timer", &MissionInfo::Timer);
    t.Field("isTraining", &MissionInfo::isTraining);
    t.Field("TotalRingCount", &MissionInfo::TotalRingCount);
    t.Field("CollectedRings", &MissionInfo::CollectedRings);
    t.Field("RingsCount", &MissionInfo::RingsCount);
    t.Field("Rings", &MissionInfo::Rings);
    t.Field("InitialInstructions", &MissionInfo::InitialInstructions);
    t.Field("InGameUI", &MissionInfo::InGameUI);
    t.Field("RingIndicator", &MissionInfo::RingIndicator);
    t.Field("TargetHp", &MissionInfo::TargetHp);
    t.Field("TotalTargetCount", &MissionInfo::TotalTargetCount);
    t.Field("DestroyedTargets", &MissionInfo::DestroyedTargets);
    t.Field("TargetCount", &MissionInfo::TargetCount);
    t.Field("ShootText", &MissionInfo::ShootText);
    t.Field("Targets", &MissionInfo::Targets);
    t.Field("t3_InitialInstructions", &MissionInfo::t3_InitialInstructions);
    t.Field("TargetIndicator", &MissionInfo::TargetIndicator);
    t.Field("TargetTimer", &MissionInfo::TargetTimer);
    t.Field("TimerValues", &MissionInfo::TimerValues);
    t.Field("FuelEnd", &MissionInfo::FuelEnd);
    t.Field("TimerText", &MissionInfo::TimerText);
    t.Field("Fuel", &MissionInfo::Fuel);
    t.Field("t4_Instructions", &MissionInfo::t4_Instructions);
    t.Field("FuelFinishText", &MissionInfo::FuelFinishText);
    t.Field("Collectiontext", &MissionInfo::Collectiontext);
    t.Field("CollectionResponse", &MissionInfo::CollectionResponse);
    t.Field("ObjecttoPoint", &MissionInfo::ObjecttoPoint);
    t.Field("UIPointer", &MissionInfo::UIPointer);
    t.Field("OutOfBoundTimer", &MissionInfo::OutOfBoundTimer);
    t.Field("OutOfBoundIndicator", &MissionInfo::OutOfBoundIndicator);
    t.Field("planeFuel", &MissionInfo::planeFuel);
    t.Field("gyroTest", &MissionInfo::gyroTest);

    t.Method("GoToMenu", &MissionInfo::GoToMenu);
    t.Method("EnableButtonPointers", &MissionInfo::EnableButtonPointers);
    t.Method("ResetFuel", &MissionInfo::ResetFuel);
    t.Method("FuelTimer", &MissionInfo::FuelTimer);
    t.Method("InvasionComplete", &MissionInfo::InvasionComplete);
    t.Method("ModernDayComplete", &MissionInfo::ModernDayComplete);
    t.Method("ModernDayCityComplete", &MissionInfo::ModernDayCityComplete);
    t.Method("ModernNightComplete", &MissionInfo::ModernNightComplete);
    t.Method("ModernNightFailed", &MissionInfo::ModernNightFailed);
    t.Method("EnableNextRing", &MissionInfo::EnableNextRing);
    t.Method("EnableNextTarget", &MissionInfo::EnableNextTarget);
    t.Method("EnableNextTargetWithTimer", &MissionInfo::EnableNextTargetWithTimer);
    t.Method("TargetTime", &MissionInfo::TargetTime);
    t.Method("TrainingOne", &MissionInfo::TrainingOne);
    t.Method("TrainingThree", &MissionInfo::TrainingThree);
    t.Method("TrainingFour", &MissionInfo::TrainingFour);
    t.Method("TrainingOneFinish", &MissionInfo::TrainingOneFinish);
    t.Method("TrainingThreeFinish", &MissionInfo::TrainingThreeFinish);
    t.Method("TrainingFourFinish", &MissionInfo::TrainingFourFinish);
    t.Method("TrainingOneComplete", &MissionInfo::TrainingOneComplete);
    t.Method("TrainingThreeComplete", &MissionInfo::TrainingThreeComplete);
    t.Method("TrainingFourComplete", &MissionInfo::TrainingFourComplete);
}

// ---- wake and start ----

void MissionInfo::Awake() {
    MissionInfo* current = instance.get();
    // An instance already on its way out does not count as a rival, so a new one can take over
    // while the old one is still being removed.
    if (current && current != this && !current->IsDestroyPending() && !current->gameObject()->IsDestroyPending()) {
        engine::Debug::LogWarning("MissionInfo on '", name(), "': the level already has one on '", current->name(),
                                  "'; this object is removed");
        // Start and Update test this flag, so the surplus object runs no rule and schedules
        // nothing while it waits for its removal.
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    instance = this;
    // Keeps the bar's colour from before any low-fuel flash, for ResetFuel to put back.
    if (Fuel) fuelBarolor = Fuel->Color;
}

void MissionInfo::Start() {
    if (duplicate_) return;
    // The main camera, if there is one, replaces the camera set in the scene; otherwise the
    // scene's value stands.
    if (engine::Camera* camera = engine::Camera::main()) CurrentCamera = camera->gameObject();
    ReportMissingPieces();

    const Kind& kind = KindOf(mission);
    // Kill kinds show the message object and build their line from the goal; courses bring a fixed
    // line. A Bunkers level has neither, so it starts without an announcement.
    if (kind.rule == Kind::Rule::Kills) {
        if (Notification) Notification->gameObject()->SetActive(true);
        Announce(ObjectiveOf(kind.goal, kind.limit));
    } else if (!kind.course.empty()) {
        Announce(kind.course);  // the course's scene keeps its line shown
        StartCourse(kind);
    }
    if (kind.runsFuel()) Invoke("ResetFuel", kFuelStartDelay);
}

void MissionInfo::OnDestroy() {
    // Only the current holder clears the pointer. Without the test, the removal of a duplicate
    // would take the level's real instance with it.
    if (instance.get() == this) instance = nullptr;
}

// Scene faults that would silence a rule: said once, when the level starts.
void MissionInfo::ReportMissingPieces() const {
    const auto missing = [this](const char* field, const char* consequence) {
        engine::Debug::LogWarning("MissionInfo on '", name(), "': ", field, " is not set; ", consequence);
    };
    const Kind& kind = KindOf(mission);
    // Levels without a rule announce nothing and show no result, so a missing Notification is no
    // fault there.
    const bool messages = kind.rule != Kind::Rule::None;
    if (messages && !Notification) missing("Notification", "the mission's messages are not shown");
    if (messages && Notification && !ColorTweenOf(Notification.get())) {
        engine::Debug::LogWarning("MissionInfo on '", name(), "': the Notification object '", Notification->name(),
                                  "' has no TweenColor; its messages show without fading");
    }
    if (kind.timed() && !Timer) missing("Timer", "the countdown is not shown");
    if (kind.runsFuel() && !Fuel) missing("Fuel", "the fuel bar is not shown");
    if (kind.runsFuel() && !Player) missing("Player", "running out of fuel cannot stop the aircraft");
    if (kind.rule == Kind::Rule::Rings || kind.rule == Kind::Rule::Targets) {
        if (!Player) missing("Player", "the course cannot switch the aircraft");
        if (!InGameUI) missing("InGameUI", "the in-flight interface is not shown");
        if (!Collectiontext) missing("Collectiontext", "no praise is shown");
    }
    if (kind.rule == Kind::Rule::Rings && !RingsCount) missing("RingsCount", "the rings left are not shown");
    if (kind.rule == Kind::Rule::Targets) {
        if (!TargetCount) missing("TargetCount", "the targets left are not shown");
        if (!TargetHp) missing("TargetHp", "the target's health bar is not shown");
    }
    // This course has no fuel clock and borrows the Fuel bar for the time left on a target, hence
    // a check of its own with another consequence.
    if (mission == Mission::TrainingFour) {
        if (!TimerText) missing("TimerText", "the countdown is not shown");
        if (!Fuel) missing("Fuel", "the target's time bar is not shown");
        if (!FuelFinishText) missing("FuelFinishText", "running out of time shows no message");
    }
}

// ---- per frame ----

void MissionInfo::Update() {
    if (duplicate_) return;
    const Kind& kind = KindOf(mission);
    switch (kind.rule) {
        case Kind::Rule::Bunkers:
            BunkerRule(kind);
            break;
        case Kind::Rule::Kills:
            if (kind.timed()) {
                TimedKillRule(kind);
            } else {
                UntimedKillRule(kind);
            }
            break;
        case Kind::Rule::Rings:
            // For courses the frame step only refreshes the number left. Their end comes through
            // the Finish methods, not from a test here.
            TrainingOne();
            break;
        case Kind::Rule::Targets:
            TrainingThree();
            break;
        case Kind::Rule::None:
            break;
    }
    // Outside the switch, because running dry can happen in a level without a rule too: FreeRoam
    // burns fuel as well.
    FallStep();
}

void MissionInfo::BunkerRule(const Kind& kind) {
    TargetKills = 0;
    // Tests for the exact number, so a count that jumps past the goal would not win. With a goal
    // of 5, a step from 4 to 6 is missed.
    if (BunkerDestoryCount != kind.goal) return;
    engine::Debug::Log("Bunkers Destroyed");
    SendResultEventIfHidden();
    if (Notification) Notification->Content = kCompleteText;
    ShowCompletePop();
    Progress::AdvanceFrom(kind.ladderFrom);
    // The scene's own tween duration, not the result's 2 s: this rule leaves the tween as it is.
    const engine::TweenColor* tween = ColorTweenOf(Notification.get());
    Invoke(kind.step, tween ? tween->Duration : kResultDuration);
}

void MissionInfo::UntimedKillRule(const Kind& kind) {
    TargetKills = kind.goal;
    // Unlike the bunker test this accepts any count from the goal upward, so two kills in one
    // frame cannot skip the win.
    if (KillCount < kind.goal) return;
    SendResultEventIfHidden();
    Progress::AdvanceFrom(kind.ladderFrom);
    ShowResult(kCompleteText, kind.step);
    ShowCompletePop();
}

void MissionInfo::TimedKillRule(const Kind& kind) {
    const float elapsed = engine::Time::timeSinceLevelLoad();
    // With a limit of 300, 12.4 s elapsed leaves 287.6 and shows 287; at 301.2 s it shows -1.
    ShowCountdown(static_cast<int>(kind.limit - elapsed));  // toward zero, and negative after the limit
    TargetKills = kind.goal;
    if (KillCount >= kind.goal && elapsed < kind.limit) {
        SendResultEventIfHidden();
        // MissionNine has -1 here, so winning it leaves the stored progress alone.
        if (kind.ladderFrom >= 0) Progress::AdvanceFrom(kind.ladderFrom);
        if (kind.flags & Kind::LogsLadder) {
            // Logged after the advance, so the line shows the number as it stands once the win is
            // counted.
            engine::Debug::Log("Mission Playerpref ", engine::PlayerPrefs::GetInt(PrefKeys::Mission));
        }
        ShowResult(kCompleteText, kind.step);
        ShowCompletePop();
    } else if (elapsed >= kind.limit && (KillCount < kind.goal || !resultShown_)) {
        // The goal reached in the very frame the limit passes came too late: a failure too.
        SendResultEventIfHidden();
        // A win at 299 s of 300 has set resultShown_, so the clock passing the limit during the
        // two-second wait does not turn it into a failure. With the goal unmet, this branch runs
        // on each frame until the scene changes.
        ShowResult(kNotCompleteText, kind.timeUpStep);
    }
}

void MissionInfo::SendResultEventIfHidden() {
    // The message object's active state doubles as the memory that the event went out: the first
    // call sends and activates it, and later calls find it active and return. Without a
    // Notification nothing is sent. Level 3 gives "Level-3 complete".
    if (!Notification || Notification->gameObject()->activeSelf()) return;
    const std::string event =
        Level == 0 ? std::string("Level-ModernDayCity complete") : "Level-" + std::to_string(Level) + " complete";
    engine::CustomEvents::LogCustom(event);
    engine::LoggedEvents::LogEvent(event);
    Notification->gameObject()->SetActive(true);
}

void MissionInfo::ShowResult(std::string_view text, std::string_view step) {
    // Set for a win and a failure alike; TimedKillRule reads it to keep the first result.
    resultShown_ = true;
    if (Notification) {
        Notification->Content = text;
        if (engine::TweenColor* tween = ColorTweenOf(Notification.get())) {
            // Announce left a delay of 2 s on the same tween. Kept, it would hold the tween back
            // until the closing step is due.
            tween->Delay = 0.0f;
            tween->Duration = kResultDuration;
            tween->ResetAndPlay();
        }
    }
    // Outside the Notification test, so the level still ends when no message can be shown.
    Invoke(step, kResultDuration);
}

void MissionInfo::ShowCompletePop() {
    if (MissionCompletePop && !MissionCompletePop->activeSelf()) MissionCompletePop->SetActive(true);
}

void MissionInfo::Announce(std::string_view text) {
    if (!Notification) return;
    Notification->Content = text;
    if (engine::TweenColor* tween = ColorTweenOf(Notification.get())) {
        // The objective holds for 2 s and then runs its 5 s tween, so the line takes 7 s in all.
        // ShowResult overwrites both numbers if a result comes sooner.
        tween->Delay = kObjectiveDelay;
        tween->Duration = kObjectiveDuration;
        tween->ResetAndPlay();
    }
}

void MissionInfo::ShowCountdown(int seconds) {
    if (!Timer) return;
    // Sixteen characters hold any 32-bit int, sign included. std::to_chars writes no terminator,
    // so the length comes from the returned pointer.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, seconds);
    SetContent(*Timer, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

void MissionInfo::ShowLeft(engine::Text* text, std::string_view prefix, int left) {
    if (!text) return;
    char line[64];
    // Cuts the prefix at 48 characters, which keeps 16 of the 64 free for the number. Both
    // prefixes in use are far shorter.
    const std::size_t length = std::min(prefix.size(), sizeof line - 16);
    prefix.copy(line, length);
    const auto written = std::to_chars(line + length, line + sizeof line, left);
    SetContent(*text, std::string_view(line, static_cast<std::size_t>(written.ptr - line)));
}

// ---- completion ----

void MissionInfo::Complete(int buildIndex) {
    // Written before the load, because the menu goes by this key when it opens. A failure sets it
    // too, since its route through the debrief ends in the menu.
    engine::PlayerPrefs::SetInt(PrefKeys::MissionPanel, 1);
    engine::SceneManager::LoadScene(buildIndex);
}

// Several kinds share a step, so a name need not match the mission: MissionFive, MissionSix,
// MissionSeven and MissionNine all end in ModernNightComplete. A change to one of these reaches
// each kind that names it.
void MissionInfo::InvasionComplete() { Complete(0); }
void MissionInfo::ModernDayComplete() { Complete(0); }
void MissionInfo::ModernDayCityComplete() { Complete(0); }
void MissionInfo::ModernNightComplete() { Complete(0); }
void MissionInfo::ModernNightFailed() { Complete(1); }  // the debrief, which then returns to the menu

// Leaves the level without touching the panel keys, unlike the completion steps.
void MissionInfo::GoToMenu() { engine::SceneManager::LoadSceneAsync(0); }

void MissionInfo::EnableButtonPointers() {
    if (ShareButtonPointer) ShareButtonPointer->SetActive(true);
    if (SwitchCameraPointer) SwitchCameraPointer->SetActive(true);
}

// ---- training courses ----

void MissionInfo::StartCourse(const Kind& kind) {
    // Comes first, because the counters shown each frame subtract from the totals corrected here.
    CheckCourseCounts();
    // The instructions were shown on an earlier run, so the first ring or target comes up at once.
    if (engine::PlayerPrefs::GetInt(kind.flag) != 0) {
        if (kind.rule == Kind::Rule::Rings) {
            EnableNextRing();
        } else if (mission == Mission::TrainingFour) {
            EnableNextTargetWithTimer();
            // Starts the one-second clock, once. For later targets EnableNextTargetWithTimer only
            // sets a new time, which the running clock picks up; a second start would count twice
            // as fast.
            TargetTime();
        } else {
            EnableNextTarget();
        }
        return;
    }
    // Chosen by rule first, so TrainingOne and TrainingTwo share InitialInstructions.
    const auto& instructions = kind.rule == Kind::Rule::Rings      ? InitialInstructions
                               : mission == Mission::TrainingThree ? t3_InitialInstructions
                                                                   : t4_Instructions;
    for (const auto& screen : instructions) {
        if (screen) screen->SetActive(true);
    }
    // Stored as soon as the screens are up, not when the course is finished, so leaving early
    // still skips them next time.
    engine::PlayerPrefs::SetInt(kind.flag, 1);
    // The aircraft can touch nothing while the instructions are open. Enabling the first ring or
    // target switches the collider back on.
    SetPlayerCollider(false);
    // The bar sits inside a frame, its parent, and the frame is what gets hidden; ShowNextTarget
    // brings it back.
    if (kind.rule == Kind::Rule::Targets && TargetHp && TargetHp->transform()->parent()) {
        TargetHp->transform()->parent()->gameObject()->SetActive(false);
    }
}

// A count that disagrees with its list would end the course too early or never: the list decides.
void MissionInfo::CheckCourseCounts() {
    // Takes the total by reference and corrects it. A total of 10 with a list of 12, one of them
    // empty, logs both warnings and becomes 11.
    const auto check = [this](int& total, const auto& items, const char* field, const char* list) {
        std::size_t present = 0;
        for (const auto& item : items) {
            if (item) ++present;
        }
        if (present != items.size()) {
            engine::Debug::LogWarning("MissionInfo on '", name(), "': ", items.size() - present, " entries of ", list,
                                      " are empty; they are skipped");
        }
        if (total == static_cast<int>(present)) return;
        engine::Debug::LogWarning("MissionInfo on '", name(), "': ", field, " is ", total, " but ", list, " holds ",
                                  present, "; the course goes by ", list);
        total = static_cast<int>(present);
    };
    if (KindOf(mission).rule == Kind::Rule::Rings) check(TotalRingCount, Rings, "TotalRingCount", "Rings");
    if (KindOf(mission).rule == Kind::Rule::Targets) check(TotalTargetCount, Targets, "TotalTargetCount", "Targets");
    if (mission == Mission::TrainingFour && TimerValues.size() < Targets.size()) {
        engine::Debug::LogWarning("MissionInfo on '", name(), "': TimerValues holds ", TimerValues.size(),
                                  " times for ", Targets.size(), " targets; the last time serves the rest");
    }
}

void MissionInfo::SetPlayerCollider(bool enabled) {
    if (!Player) return;
    if (auto* box = Player->GetComponent<engine::BoxCollider>()) {
        if (box->enabled() != enabled) box->SetEnabled(enabled);
    }
}

void MissionInfo::EnableNextRing() {
    if (InGameUI && !InGameUI->activeSelf()) InGameUI->SetActive(true);
    // Takes the first ring in list order that is neither collected nor already showing, and stops
    // there, so the list's order is the course's route. With ring 0 collected and ring 1 showing,
    // ring 2 comes up. When none is left, the arrow keeps its last object.
    for (const auto& ring : Rings) {
        if (!ring) continue;
        const Ring* r = ring->GetComponent<Ring>();
        if ((r && r->Collected) || ring->activeSelf()) continue;
        ring->SetActive(true);
        ObjecttoPoint = ring;
        break;
    }
    SetPlayerCollider(true);
}

int MissionInfo::ShowNextTarget() {
    if (InGameUI && !InGameUI->activeSelf()) InGameUI->SetActive(true);
    if (TargetHp) {
        if (engine::Transform* frame = TargetHp->transform()->parent()) {
            if (!frame->gameObject()->activeSelf()) frame->gameObject()->SetActive(true);
        }
    }
    // The result is the position in Targets, empty entries included, so that TimerValues can be
    // read with the same index; -1 means no target was left to show.
    int shown = -1;
    for (std::size_t i = 0; i < Targets.size(); ++i) {
        const auto& target = Targets[i];
        if (!target) continue;
        const Target* t = target->GetComponent<Target>();
        if ((t && t->IsDestroyed) || target->activeSelf()) continue;
        target->SetActive(true);
        ObjecttoPoint = target;
        // Refilled only when a new target appears, so a call that finds none leaves the bar as it
        // was.
        if (TargetHp) TargetHp->FillAmount = 1.0f;
        shown = static_cast<int>(i);
        break;
    }
    SetPlayerCollider(true);
    return shown;
}

void MissionInfo::EnableNextTarget() { ShowNextTarget(); }

void MissionInfo::EnableNextTargetWithTimer() {
    const int i = ShowNextTarget();
    // No new target, or no times at all: the countdown goes on with what it has.
    if (i < 0 || TimerValues.empty()) return;
    // Past the end of the list the last time is used: with times 40 and 30, the target at index 3
    // gets 30 s. The emptiness test above keeps size() - 1 from wrapping around.
    const int seconds = TimerValues[std::min(static_cast<std::size_t>(i), TimerValues.size() - 1)];
    if (Fuel) {
        if (auto* drain = Fuel->GetComponent<engine::TweenFill>()) {
            // The bar empties over the same number of seconds as the countdown, so the two stay in
            // step.
            drain->Duration = static_cast<float>(seconds);
            drain->ResetAndPlay();
        }
    }
    TargetTimer = seconds;
}

void MissionInfo::TargetTime() {
    // Counts down first and shows the result, so a target with 30 s reads 29 at once, reaches 0
    // after 29 s and runs out on the following call, at 30 s.
    if (TargetTimer >= 1) {
        --TargetTimer;
        if (TimerText) {
            char digits[16];
            const auto written = std::to_chars(digits, digits + sizeof digits, TargetTimer);
            SetContent(*TimerText, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
        }
        Invoke("TargetTime", 1.0f);
        return;
    }
    if (Player) {
        // Time is up: gravity takes the aircraft and both flight scripts go off, so nothing steers
        // against the fall. No new call is scheduled, which ends this clock.
        if (auto* body = Player->GetComponent<engine::Rigidbody>()) body->useGravity = true;
        if (auto* controls = Player->GetComponent<PlayerController>()) controls->SetEnabled(false);
        if (auto* flight = Player->GetComponent<FlightSystem>()) flight->SetEnabled(false);
    }
    // Shared with the fuel clock; from here on FallStep adds its push in Update.
    FuelEnd = true;
    if (FuelFinishText) FuelFinishText->SetActive(true);
}

void MissionInfo::TrainingOne() { ShowLeft(RingsCount, "RINGS TO COLLECT : ", TotalRingCount - CollectedRings); }

void MissionInfo::TrainingThree() {
    ShowLeft(TargetCount, "TARGETS TO DESTROY : ", TotalTargetCount - DestroyedTargets);
}

void MissionInfo::TrainingFour() { TrainingThree(); }

void MissionInfo::FinishCourse() {
    const Kind& kind = KindOf(mission);
    if (Notification) {
        // The message object may be hidden by now, so it is activated before its tween is
        // restarted.
        Notification->gameObject()->SetActive(true);
        if (engine::TweenColor* tween = ColorTweenOf(Notification.get())) {
            tween->Delay = 0.0f;
            tween->Duration = kResultDuration;
            tween->ResetAndPlay();
        }
        Notification->Content = kTrainingCompleteText;
    }
    ShowCompletePop();
    // TrainingTwo, for example, advances the ladder from 1 and two seconds later calls
    // TrainingOneComplete, the step its row names.
    if (kind.ladderFrom >= 0) Progress::AdvanceFrom(kind.ladderFrom);
    if (!kind.step.empty()) Invoke(kind.step, kResultDuration);
}

void MissionInfo::TrainingOneFinish() { FinishCourse(); }
void MissionInfo::TrainingThreeFinish() { FinishCourse(); }
void MissionInfo::TrainingFourFinish() { FinishCourse(); }

// Sets both panel keys each time, so a value left by an earlier level cannot open the other panel
// beside the wanted one.
void MissionInfo::CompleteCourse(int trainingPanel, int missionPanel) {
    engine::PlayerPrefs::SetInt(PrefKeys::TrainingPanel, trainingPanel);
    engine::PlayerPrefs::SetInt(PrefKeys::MissionPanel, missionPanel);
    engine::SceneManager::LoadSceneAsync(0);
}

// The first three courses go back with the training key set. The fourth sets the mission key
// instead: its win advances the ladder from 3, and Invasion is the mission that advances from 4.
void MissionInfo::TrainingOneComplete() { CompleteCourse(1, 0); }
void MissionInfo::TrainingThreeComplete() { CompleteCourse(1, 0); }
void MissionInfo::TrainingFourComplete() { CompleteCourse(0, 1); }

// ---- fuel ----

void MissionInfo::ResetFuel() {
    if (Fuel) {
        // The bar drains by its own tween while planeFuel is counted apart from it. Restarting
        // both here keeps picture and number together.
        if (auto* drain = Fuel->GetComponent<engine::TweenFill>()) drain->ResetAndPlay();
        if (auto* flash = Fuel->GetComponent<engine::TweenColor>()) {
            // The flash is stopped and rewound before the colour is put back, or a running flash
            // would write over it.
            flash->SetEnabled(false);
            flash->ResetToBeginning();
        }
        Fuel->Color = fuelBarolor;
    }
    planeFuel = kFullTank;
    // Called directly, so the first unit is burned at once and the tank reads 99 right after
    // filling.
    FuelTimer();
}

void MissionInfo::FuelTimer() {
    CancelInvoke("FuelTimer");  // one clock, however often the tank is filled
    if (planeFuel > 0) {
        // The bar starts to flash when the tank reads 24, on the 76th call after a refill. The
        // 100th call brings it to 0, and the one after that, 100 s after the refill, stops the
        // aircraft.
        planeFuel -= 1.0f;
        if (planeFuel < kLowFuel && Fuel) {
            // Restarted on each call while the tank is low, which makes the bar flash anew every
            // second.
            if (auto* flash = Fuel->GetComponent<engine::TweenColor>()) flash->ResetAndPlay();
        }
        Invoke("FuelTimer", 1.0f);
        return;
    }
    if (Player) {
        if (auto* body = Player->GetComponent<engine::Rigidbody>()) {
            // A fast fall can carry a body through thin ground between two physics steps;
            // continuous detection catches that contact.
            body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
            body->useGravity = true;
        } else {
            engine::Debug::LogWarning("MissionInfo on '", name(), "': the Player '", Player->name(),
                                      "' has no Rigidbody; out of fuel, it cannot fall");
        }
        if (auto* controls = Player->GetComponent<PlayerController>()) controls->SetEnabled(false);
        if (auto* flight = Player->GetComponent<FlightSystem>()) flight->SetEnabled(false);
    }
    // Set even without a Player, but FallStep needs both before it acts.
    FuelEnd = true;
}

void MissionInfo::FallStep() {
    if (!Player || !FuelEnd) return;
    if (auto* body = Player->GetComponent<engine::Rigidbody>()) {
        // Applied again on each Update while FuelEnd is set, on top of the gravity that the clocks
        // switched on.
        body->AddForce(engine::Vector3(0.0f, -kFallAcceleration, 0.0f), engine::ForceMode::Acceleration);
    }
}

}  // namespace game

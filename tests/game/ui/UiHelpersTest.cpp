/*
 * Checks small interface components in a simulated world: a text that types itself out, the shared
 * one-shot sound player, a backdrop of two scrolling halves, a raycast filter and the choice of a
 * course's plane. The tests build objects by hand, fill in their fields, step the world by counted
 * frames and compare the state left behind. Several objects stay inactive until their fields are
 * set, because their components act on those fields on waking. Table tests build a new world for
 * each row, so one row's objects are not seen by the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PlaneSetting.h"
#include "game/ui/IgnoreUiRaycastWhenInactive.h"
#include "game/ui/SoundManager.h"
#include "game/ui/TypeWriter.h"
#include "game/ui/bgParalax.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// 22050 mono samples at 22050 Hz last one second. That outlasts the half second typed in the sound
// cases below, so each click started is still a live voice when voices are counted.
std::shared_ptr<engine::AudioClip> Click() {
    return std::make_shared<engine::AudioClip>("click", std::vector<std::int16_t>(22050, 1000), 1, 22050);
}

// A sound manager with one click, and a typewriter over the given text.
struct Typing {
    TestWorld world{TestWorld::Options{
        .seed = 1, .content = {}, .generated = {}, .frameDelta = 0.0625f}};  // exact steps: 0.125 s is two frames
    game::SoundManager* sound = nullptr;
    game::TypeWriter* writer = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* done = nullptr;  // Finish switches it on

    explicit Typing(const std::string& story, float delay, bool clips = true) {
        engine::GameObject* manager = engine::GameObject::Create("Sounds");
        manager->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
        sound = manager->AddComponent<game::SoundManager>();
        sound->OneShotSource = manager->GetComponent<engine::AudioSource>();
        if (clips) sound->KeyPress = {Click()};
        engine::GameObject* line = engine::GameObject::Create("Line");
        // Kept inactive while the story, the delay and the Finish listener are set, so that waking
        // on the last line of the constructor finds them in place.
        line->SetActive(false);
        text = line->AddComponent<engine::Text>();
        text->Content = story;
        writer = line->AddComponent<game::TypeWriter>();
        writer->Delay = delay;
        done = engine::GameObject::Create("Done");
        done->SetActive(false);
        writer->Finish.AddListener({.target = done, .component = {}, .method = "SetActive", .argument = true});
        line->SetActive(true);  // wakes: the text is taken away
    }
    int voices() { return world.runtime().audio().voiceCount(); }
    // An int, to compare with the case table. It shows that Finish ran, not how often, so a test
    // looking for a second Finish must first switch the object off again.
    int finished() const { return done->activeSelf() ? 1 : 0; }
};

TEST(TypeWriter, TypesACharacterEveryEighthOfASecondThenFinishesAfterItsDelay) {
    Typing t("a b", 0.5f);
    EXPECT_EQ(t.text->Content, "");
    t.world.Step();
    EXPECT_EQ(t.text->Content, "") << "PlayOnStart is off";
    // The first character appears inside Play itself, without a step. The others follow at 0.125 s
    // each, which is two frames of 0.0625 s.
    t.writer->Play();
    EXPECT_EQ(t.text->Content, "a");
    t.world.Step(2);
    EXPECT_EQ(t.text->Content, "a ");
    t.world.Step(2);
    EXPECT_EQ(t.text->Content, "a b");
    EXPECT_FALSE(t.world.log().Contains("Text finish"));
    // The end of the text is noticed one character interval after the last character: "b" came on
    // frame 4 and the log line comes by frame 6. Only then does the 0.5 s delay begin.
    t.world.Step(2);
    EXPECT_EQ(t.world.log().Count("Text finish"), 1);
    EXPECT_EQ(t.finished(), 0);
    engine::Time::SetTimeScale(0.0f);  // paused: the delay waits
    // Twenty frames would be 1.25 s at normal scale, more than twice the delay, so a delay counted
    // in unscaled time would already have run out here.
    t.world.Step(20);
    EXPECT_EQ(t.finished(), 0);
    engine::Time::SetTimeScale(1.0f);
    // Eight frames of 0.0625 s make up the whole 0.5 s delay, so none of the paused frames may
    // have counted towards it.
    t.world.Step(8);
    EXPECT_EQ(t.finished(), 1);
    EXPECT_FALSE(t.writer->gameObject()->activeSelf());
}

TEST(TypeWriter, TypesInSilenceWithSoundOffOrNoClipsAndASecondRunNeverFinishes) {
    struct Case {
        const char* name;
        // The stored "Sound" preference, where 0 means on and 1 means off.
        int sound;
        bool clips;
        bool twice;
        int voices;
        int finished;
    };
    const Case cases[] = {
        {"sound on", 0, true, false, 3, 1},
        {"sound off", 1, true, false, 0, 1},
        {"no clips", 0, false, false, 0, 1},
        {"played twice", 0, true, true, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Typing t("abc", 0.0f, c.clips);
        engine::PlayerPrefs::SetInt("Sound", c.sound);
        t.writer->Play();
        // The second run starts before the first has typed beyond its first letter. Both add to
        // the same text in turn, giving "aabbcc" and six clicks, and the doubled text leaves
        // Finish uncalled.
        if (c.twice) t.writer->Play();
        // Eight frames are 0.5 s. The letters come at 0, 0.125 and 0.25 s and the end at 0.375 s,
        // so with no delay a single run has finished by now.
        t.world.Step(8);
        EXPECT_EQ(t.finished(), c.finished);
        EXPECT_EQ(t.text->Content, c.twice ? "aabbcc" : "abc") << "the two runs append in turn";
        EXPECT_EQ(t.sound->OneShotSource->isPlaying(), c.voices > 0);
        EXPECT_EQ(t.voices(), c.voices);
    }
}

TEST(TypeWriter, ATapShowsTheWholeTextAndFinishesAtOnceOnlyOnce) {
    Typing t("abcdef", 3.0f);
    t.writer->Play();
    t.world.Step(2);
    t.writer->Skip();
    EXPECT_EQ(t.text->Content, "abcdef");
    EXPECT_EQ(t.finished(), 1);
    EXPECT_FALSE(t.writer->gameObject()->activeSelf());
    // Switched off by hand so that another Finish would show as the object coming back on.
    t.done->SetActive(false);
    t.writer->Skip();  // a second tap, on a screen already gone
    // Left alone, six letters and the 3 s delay would finish 3.75 s after Play. These 60 frames
    // and the two before the tap reach 3.875 s, so a finish still pending from the first run would
    // be caught.
    t.world.Step(60);
    EXPECT_EQ(t.finished(), 0) << "no second Finish";
    EXPECT_FALSE(t.world.log().Contains("Text finish"));
}

TEST(SoundManager, OneServesTheSceneAndPlaysOnlyWhileSoundIsOn) {
    TestWorld world;
    engine::GameObject* first = engine::GameObject::Create("First");
    auto* source = first->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    auto* manager = first->AddComponent<game::SoundManager>();
    manager->OneShotSource = source;
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<game::SoundManager>();
    // The step lets the removal of the second manager's object take effect before it is looked up
    // by name.
    world.Step();
    EXPECT_EQ(game::SoundManager::Instance(), manager);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    manager->PlayOneShot(Click());  // "Sound" never written: on
    EXPECT_EQ(world.runtime().audio().voiceCount(), 1);
    engine::PlayerPrefs::SetInt("Sound", 1);
    manager->PlayOneShot(Click());
    manager->PlayOneShot(nullptr);
    // The count stays at the one voice from the first click: no step has passed since, and neither
    // the muted click nor the null clip adds another.
    EXPECT_EQ(world.runtime().audio().voiceCount(), 1);
}

TEST(bgParalax, ScrollsBySpeedEachFrameAndWrapsPastItsThresholds) {
    struct Case {
        float speed, one, two;
        float oneAfter, twoAfter;
    };
    // The first half moves and wraps before the second is handled. In the first row 1065 becomes
    // 1060, below 1063, so it goes to 3000 + 1360 = 4360, using the second's place before its own
    // move to 2995. In the second row the second half reads the first's new place, 1063.
    const Case cases[] = {
        {5.0f, 1065.0f, 3000.0f, 4360.0f, 2995.0f},     // below 1063: behind the second, read before its move
        {5.0f, 1068.0f, -4665.0f, 1063.0f, -3605.0f},   // exactly at 1063 stays; the second wraps to 1063 - 4668
        {0.0f, 2000.0f, -4000.0f, 2000.0f, -4000.0f},   // no speed, no move and no wrap
        {-5.0f, 2000.0f, -4000.0f, 2005.0f, -3995.0f},  // to the right, never wrapping
    };
    for (const Case& c : cases) {
        // With a frame of 0.1 s the halves still move by the full 5 units, so speed counts units
        // per frame, not per second.
        TestWorld world{TestWorld::Options{.seed = 1, .content = {}, .generated = {}, .frameDelta = 0.1f}};
        engine::GameObject* one = engine::GameObject::Create("One");
        engine::GameObject* two = engine::GameObject::Create("Two");
        one->transform()->SetLocalPosition(engine::Vector3(c.one, 7.0f, 0.0f));
        two->transform()->SetLocalPosition(engine::Vector3(c.two, 9.0f, 0.0f));
        auto* backdrop = engine::GameObject::Create("Backdrop")->AddComponent<game::bgParalax>();
        backdrop->bgOne = one;
        backdrop->bgTwo = two;
        backdrop->speed = c.speed;
        world.Step();
        EXPECT_FLOAT_EQ(one->transform()->localPosition().x, c.oneAfter);
        EXPECT_FLOAT_EQ(two->transform()->localPosition().x, c.twoAfter);
        // The two heights differ, so a wrap that copied the other half's whole position instead of
        // its x alone would fail here.
        EXPECT_EQ(one->transform()->localPosition().y, 7.0f);
        EXPECT_EQ(two->transform()->localPosition().y, 9.0f);
    }
}

// The menu's cloud layers: two halves a layer's width apart, each put back beside the other once
// it has passed a width to the left, so the layer scrolls on for good, the halves always a width apart.
TEST(bgParalax, APairSetToLoopScrollsForeverAWidthApart) {
    constexpr float kWidth = 160.0f;
    constexpr float kSpeed = 0.75f;
    TestWorld world{TestWorld::Options{.seed = 1, .content = {}, .generated = {}, .frameDelta = 0.1f}};
    engine::GameObject* one = engine::GameObject::Create("One");
    engine::GameObject* two = engine::GameObject::Create("Two");
    two->transform()->SetLocalPosition(engine::Vector3(kWidth, 0.0f, 0.0f));
    auto* backdrop = engine::GameObject::Create("Clouds")->AddComponent<game::bgParalax>();
    backdrop->bgOne = one;
    backdrop->bgTwo = two;
    backdrop->speed = kSpeed;
    // The first half starts at 0 and passes -160 on the 214th step, at -160.5. The second stood at
    // 0.25 before that step, so the first is put at 160.25.
    backdrop->oneThreshold = backdrop->twoThreshold = -kWidth;
    backdrop->oneSpacing = kWidth;
    // The second half's spacing is subtracted from the first's place, so a negative width lands it
    // to the right.
    backdrop->twoSpacing = -kWidth;  // right of the first
    int wraps = 0;
    float last = 0.0f;
    for (int frame = 0; frame < 2000; ++frame) {
        world.Step();
        const float a = one->transform()->localPosition().x;
        const float b = two->transform()->localPosition().x;
        // The first half moves left on an ordinary frame, so a larger x than the frame before can
        // only be a wrap.
        if (a > last) ++wraps;
        last = a;
        ASSERT_GE(std::min(a, b), -kWidth - kSpeed) << frame;
        ASSERT_LE(std::max(a, b), kWidth + kSpeed) << frame;
        // One step of slack is needed: when the first half wraps it uses the second's place from
        // before its move, and the gap becomes 160.75. The second's wrap brings it back to 160.
        ASSERT_NEAR(std::abs(a - b), kWidth, kSpeed + 0.01f) << frame;
    }
    EXPECT_GE(wraps, 4) << "2000 frames at 0.75 move 1500, over four layers' widths";
}

TEST(IgnoreUiRaycastWhenInactive, AcceptsHitsOnlyWhileActiveInTheHierarchy) {
    TestWorld world;
    engine::GameObject* parent = engine::GameObject::Create("Panel");
    engine::GameObject* child = engine::GameObject::Create("Button", parent->transform());
    const auto* filter = child->AddComponent<game::IgnoreUiRaycastWhenInactive>();
    EXPECT_TRUE(filter->IsRaycastLocationValid(engine::Vector2(1, 1), nullptr));
    // The button's own active flag stays on, so the refusal that follows must come from its
    // parent.
    parent->SetActive(false);
    EXPECT_FALSE(filter->IsRaycastLocationValid(engine::Vector2(1, 1), nullptr));
}

TEST(PlaneSetting, ShowsTheStoredChoiceOfItsOwnCourseOnly) {
    struct Case {
        const char* kind;
        game::MissionInfo::Mission mission;
        // Null stores no choice, and the first variant is then expected. The TrainingOne row
        // stores another course's key to show that it is ignored.
        const char* key;
        int stored;
        bool shown[3];  // of the course's own three
    };
    const Case cases[] = {
        {"TrainingThree", game::MissionInfo::Mission::TrainingThree, nullptr, 0, {true, false, false}},
        {"TrainingTwo", game::MissionInfo::Mission::TrainingTwo, "t2_Plane", 2, {false, false, true}},
        {"TrainingOne", game::MissionInfo::Mission::TrainingOne, "t2_Plane", 2, {true, false, false}},
        {"ModernCity", game::MissionInfo::Mission::ModernCity, "t1_Plane", 1, {true, true, true}},  // nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TestWorld world;
        if (c.key) engine::PlayerPrefs::SetInt(c.key, c.stored);
        auto* hubObject = engine::GameObject::Create("Hub");
        // Inactive until the mission is set, so the hub wakes already knowing its course.
        hubObject->SetActive(false);
        auto* hub = hubObject->AddComponent<game::MissionInfo>();
        engine::PlayerPrefs::SetInt("TrainingOne", 1);
        hub->mission = c.mission;
        hubObject->SetActive(true);
        auto* setting = engine::GameObject::Create("Planes")->AddComponent<game::PlaneSetting>();
        std::vector<engine::GameObject*> planes;
        for (int i = 0; i < 12; ++i) planes.push_back(engine::GameObject::Create("Plane" + std::to_string(i)));
        // Plane i of a course sits at course * 3 + i in the flat vector. For TrainingTwo those are
        // planes 3 to 5, and a stored 2 leaves plane 5 shown and named by the hub in place of
        // plane 3.
        const std::array lists{&setting->t1_Plane, &setting->t2_Plane, &setting->t3_Plane, &setting->t4_Plane};
        for (int course = 0; course < 4; ++course) {
            for (int i = 0; i < 3; ++i)
                lists[static_cast<std::size_t>(course)]->push_back(planes[static_cast<std::size_t>(course * 3 + i)]);
        }
        const int own = std::string(c.kind) == "TrainingTwo" ? 1 : std::string(c.kind) == "TrainingThree" ? 2 : 0;
        hub->Player = planes[static_cast<std::size_t>(own * 3)];  // the scene names the first variant
        world.Step();
        EXPECT_EQ(game::PlaneSetting::Instance(), setting);
        // Finds the first variant expected to be shown. With all three shown it stays 0, so for
        // ModernCity the hub must still name the plane it was given.
        int shown = 0;
        while (shown < 2 && !c.shown[shown]) ++shown;
        EXPECT_EQ(hub->Player.get(), planes[static_cast<std::size_t>(own * 3 + shown)])
            << "the hub names the jet flown";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(planes[static_cast<std::size_t>(own * 3 + i)]->activeSelf(), c.shown[i]) << i;
        }
    }
}

}  // namespace

/*
 * Puts targets round a camera at the origin and checks the markers they are given: a box over a
 * target on screen, an arrow at the edge for one that isn't. Stepping the world lets the manager
 * take a marker from its box or arrow pool and link it to the target, and the tests read it back
 * through the target's indicator. The scene is built in code, with the manager switched on only
 * after its templates and pool sizes are set. The expected points are for a screen of 1280 by 720,
 * whose centre is (640, 360).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/MyIndicator.h"
#include "game/ui/MyTarget.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace ui_tests {
namespace {

// A described field by name, as a scene file sets it: the marker settings are private.
template <class F, class C>
F& FieldOf(C& component, const char* name) {
    // The accessor returns an untyped pointer, so F has to be the field's exact type; nothing here
    // checks it. C is deduced from the argument, which is why callers name only F.
    const FieldInfo* field = TypeInfo<C>::Get().FindField(name);
    EXPECT_NE(field, nullptr) << name;
    return *static_cast<F*>(field->access(static_cast<Component*>(&component)));
}

// A marker widget: an image with a distance text below it, as the levels' templates are.
GameObject* MakeMarker(const char* name, Transform* parent, IndicatorType type) {
    GameObject* marker = GameObject::Create(name, parent);
    // Inactive while it is put together, so the indicator has its type before it can be switched
    // on. It is returned inactive, and the caller activates it.
    marker->SetActive(false);
    marker->AddComponent<RectTransform>()->SizeDelta = Vector2(64, 64);
    marker->AddComponent<Image>();
    FieldOf<IndicatorType>(*marker->AddComponent<game::MyIndicator>(), "indicatorType") = type;
    GameObject* label = GameObject::Create("Distance", marker->transform());
    auto* rt = label->AddComponent<RectTransform>();
    // Anchored to the middle of the marker's bottom edge with the pivot at the text's own top, so
    // the text hangs below the image.
    rt->SetAnchors(Vector2(0.5f, 0), Vector2(0.5f, 0));
    rt->Pivot = Vector2(0.5f, 1);
    label->AddComponent<Text>();
    return marker;
}

// The main camera at the origin looking along +z, a canvas with the marker manager filling it.
OffScreenIndicator* MakeManager() {
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* templates = GameObject::Create("Templates", canvas->transform());
    // The parent stays inactive, so the two templates can be set active themselves below and still
    // not appear on screen.
    templates->SetActive(false);
    GameObject* box = MakeMarker("Box", templates->transform(), IndicatorType::BOX);
    GameObject* arrow = MakeMarker("Arrow", templates->transform(), IndicatorType::ARROW);
    box->SetActive(true);
    arrow->SetActive(true);
    GameObject* layer = GameObject::Create("Markers", canvas->transform());
    // The layer stays off until both templates and both pool sizes are assigned: adding the
    // manager to an active object would wake it without them.
    layer->SetActive(false);
    layer->AddComponent<RectTransform>()->Stretch();
    auto* manager = layer->AddComponent<OffScreenIndicator>();
    manager->BoxIndicator = box;
    manager->ArrowIndicator = arrow;
    // Small on purpose: a test with five targets on screen then has to make the pool grow.
    manager->BoxPoolSize = 2;
    manager->ArrowPoolSize = 2;
    layer->SetActive(true);
    return manager;
}

// A world with the manager already running. Targets made by MakeTarget have to be followed by a
// step before MarkerOf can return their marker; until then, or when they want none, it returns
// null.
class MarkerTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    OffScreenIndicator* manager = nullptr;

    MarkerTest() {
        manager = MakeManager();
        world.Step();  // the layer's first layout
    }

    static game::MyTarget* MakeTarget(const char* name, Vector3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        return object->AddComponent<game::MyTarget>();
    }

    static game::MyIndicator* MarkerOf(const game::MyTarget& target) { return target.indicator.get(); }
    static Vector2 ScreenPoint(const game::MyIndicator& marker) {
        return marker.GetComponent<RectTransform>()->screenPosition();
    }
    static std::string DistanceText(const game::MyIndicator& marker) {
        return marker.GetComponentInChildren<Text>()->Content;
    }
};

TEST(MyIndicatorTest, TheDistanceIsWholeMetresRoundedDownAndBlankBelowZero) {
    testing_support::TestWorld world;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* marker = MakeMarker("Box", canvas->transform(), IndicatorType::BOX);
    marker->SetActive(true);
    auto* indicator = marker->GetComponent<game::MyIndicator>();
    // The sign has to be looked at before rounding: cut toward zero, -0.01 would read "0 m"
    // instead of blank. The lowest float is far outside the range of an int, so converting it
    // would be undefined.
    const struct {
        float distance;
        const char* text;
    } cases[] = {{0.0f, "0 m"},
                 {0.99f, "0 m"},
                 {12.7f, "12 m"},
                 {1500.2f, "1500 m"},
                 {-1.0f, ""},
                 {-0.01f, ""},
                 {std::numeric_limits<float>::lowest(), ""}};
    for (const auto& c : cases) {
        indicator->SetDistanceText(c.distance);
        EXPECT_EQ(marker->GetComponentInChildren<Text>()->Content, c.text) << c.distance;
    }
}

TEST_F(MarkerTest, AnOnScreenTargetGetsABoxAtItsPointWithItsColourAndDistance) {
    game::MyTarget* target = MakeTarget("Jet", Vector3(0, 0, 50));
    // Set before the first step, so the marker takes this colour when it is placed.
    FieldOf<Color>(*target, "targetColor") = Color(0, 1, 0, 1);
    world.Step(2);
    game::MyIndicator* marker = MarkerOf(*target);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Type(), IndicatorType::BOX);
    EXPECT_TRUE(marker->Active());
    EXPECT_EQ(marker->GetComponent<Image>()->Color, Color(0, 1, 0, 1));
    EXPECT_EQ(DistanceText(*marker), "50 m");
    EXPECT_NEAR(ScreenPoint(*marker).x, 640, 0.5f);
    EXPECT_NEAR(ScreenPoint(*marker).y, 360, 0.5f);
}

// Off screen, the arrow sits on the edge of the rectangle of 0.9 of the half screen round the
// centre, turned toward the target; what is behind the camera is mirrored back.
TEST_F(MarkerTest, AnOffScreenTargetGetsAnArrowOnTheEdgeTurnedTowardIt) {
    // The edges are 0.9 * 640 = 576 and 0.9 * 360 = 324 from the centre. A target at (-30, 0, -50)
    // would project to the right, being behind the camera; mirrored back, its arrow sits on the
    // left at x = 64 and points at 180 degrees. One straight behind has no sideways direction and
    // gets the bottom edge, at y = 36.
    const struct {
        const char* name;
        Vector3 position;
        Vector2 point;
        float angle;
    } cases[] = {
        {"right", Vector3(100, 0, 10), Vector2(640 + 576, 360), 0},
        {"above", Vector3(0, 100, 10), Vector2(640, 360 + 324), 90},
        {"straight behind", Vector3(0, 0, -50), Vector2(640, 360 - 324), -90},
        {"behind on the left", Vector3(-30, 0, -50), Vector2(640 - 576, 360), 180},
    };
    for (const auto& c : cases) {
        game::MyTarget* target = MakeTarget(c.name, c.position);
        world.Step(2);
        game::MyIndicator* marker = MarkerOf(*target);
        ASSERT_NE(marker, nullptr) << c.name;
        EXPECT_EQ(marker->Type(), IndicatorType::ARROW) << c.name;
        EXPECT_NEAR(ScreenPoint(*marker).x, c.point.x, 0.5f) << c.name;
        EXPECT_NEAR(ScreenPoint(*marker).y, c.point.y, 0.5f) << c.name;
        const float angle = marker->transform()->localRotation().eulerAngles().z;
        // The same direction can be written as -90 or 270. For that case 270 + 90 + 720 = 1080,
        // which leaves 0 after division by 360.
        EXPECT_NEAR(std::fmod(angle - c.angle + 720.0f, 360.0f), 0, 0.1f) << c.name << " " << angle;
        // The text stays upright while the arrow turns.
        const Quaternion text = marker->GetComponentInChildren<Text>()->transform()->rotation();
        EXPECT_NEAR(Quaternion::Angle(text, Quaternion::identity), 0, 0.1f) << c.name;
        // The target is removed and a frame run, so the next case starts without it.
        Object::Destroy(target->gameObject());
        world.Step();
    }
}

// A level's enemies come before its interface in the scene file: they are enabled before the
// manager wakes, and are marked all the same, once each.
TEST(MarkerManagerTest, TargetsEnabledBeforeTheManagerWokeAreMarkedOnce) {
    testing_support::TestWorld world;
    // The order is the point of this test: the target's component exists before MakeManager is
    // called. A count of exactly one then shows that it was neither missed nor registered twice.
    GameObject* early = GameObject::Create("Early");
    early->transform()->SetPosition(Vector3(0, 0, 30));
    auto* target = early->AddComponent<game::MyTarget>();
    OffScreenIndicator* manager = MakeManager();
    world.Step(3);
    ASSERT_EQ(manager->targets().size(), 1u);
    ASSERT_NE(target->indicator.get(), nullptr);
    EXPECT_EQ(target->indicator->Type(), IndicatorType::BOX);
}

TEST_F(MarkerTest, ATargetWantingNeitherMarkerNeverGetsOne) {
    // One target would get a box and the other an arrow, so both kinds are covered. The flags are
    // cleared before the first step, while neither target has been placed.
    game::MyTarget* ahead = MakeTarget("Ahead", Vector3(0, 0, 50));
    game::MyTarget* behind = MakeTarget("Behind", Vector3(0, 0, -50));
    for (game::MyTarget* target : {ahead, behind}) {
        FieldOf<bool>(*target, "needBoxIndicator") = false;
        FieldOf<bool>(*target, "needArrowIndicator") = false;
    }
    world.Step(3);
    EXPECT_EQ(MarkerOf(*ahead), nullptr);
    EXPECT_EQ(MarkerOf(*behind), nullptr);
}

TEST_F(MarkerTest, DisablingATargetFreesItsMarkerInTheSameFrame) {
    game::MyTarget* first = MakeTarget("First", Vector3(0, 0, 50));
    world.Step(2);
    game::MyIndicator* marker = MarkerOf(*first);
    ASSERT_NE(marker, nullptr);
    // No step follows before the checks: the marker must be released by the disabling itself, not
    // by the next placement.
    first->gameObject()->SetActive(false);
    EXPECT_FALSE(marker->Active());
    EXPECT_EQ(MarkerOf(*first), nullptr);
    EXPECT_EQ(manager->targets().size(), 0u);
    // The freed marker is the one the next target gets.
    game::MyTarget* second = MakeTarget("Second", Vector3(5, 0, 50));
    world.Step();
    EXPECT_EQ(MarkerOf(*second), marker);
}

TEST_F(MarkerTest, OffsetMovesTheMarkedPointButNotTheDistance) {
    game::MyTarget* plain = MakeTarget("Plain", Vector3(0, 0, 40));
    game::MyTarget* raised = MakeTarget("Raised", Vector3(0, 0, 40));
    raised->Offset = Vector3(0, 10, 0);
    world.Step(2);
    ASSERT_NE(MarkerOf(*plain), nullptr);
    ASSERT_NE(MarkerOf(*raised), nullptr);
    // The distance has to be measured to the target, not to the marked point: with the offset it
    // would be the root of 40 * 40 + 10 * 10, about 41.2, and the text would read "41 m".
    EXPECT_GT(ScreenPoint(*MarkerOf(*raised)).y, ScreenPoint(*MarkerOf(*plain)).y + 50);
    EXPECT_EQ(DistanceText(*MarkerOf(*raised)), "40 m");
    EXPECT_EQ(DistanceText(*MarkerOf(*plain)), "40 m");
}

TEST_F(MarkerTest, APoolGrowsWhenEveryMarkerIsInUseAndAMarkerSwitchesKindWithTheTarget) {
    std::vector<game::MyTarget*> targets;
    // Five targets side by side at x = -2 to 2, all in view. The box pool starts with two, so
    // three more are made, and the size of exactly 5 shows that it grows only by what is needed.
    for (int i = 0; i < 5; ++i) targets.push_back(MakeTarget("Jet", Vector3(static_cast<float>(i) - 2, 0, 60)));
    world.Step(2);
    EXPECT_EQ(manager->poolSize(IndicatorType::BOX), 5);
    for (game::MyTarget* target : targets) ASSERT_NE(MarkerOf(*target), nullptr);
    // Behind the camera now: the box goes back to its pool and an arrow takes over.
    game::MyIndicator* box = MarkerOf(*targets[0]);
    targets[0]->transform()->SetPosition(Vector3(0, 0, -60));
    world.Step();
    EXPECT_FALSE(box->Active());
    ASSERT_NE(MarkerOf(*targets[0]), nullptr);
    EXPECT_EQ(MarkerOf(*targets[0])->Type(), IndicatorType::ARROW);
}

TEST_F(MarkerTest, ASteadyFrameOfTheManagerAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted in the build without sanitizers";
#endif
    std::vector<game::MyTarget*> targets;
    for (int i = 0; i < 40; ++i) {
        // 40 steps of 0.157 come to 6.28, a full circle, so some targets are in view and others
        // behind, and both pools are in use.
        const float a = static_cast<float>(i) * 0.157f;
        targets.push_back(MakeTarget("Jet", Vector3(std::sin(a) * 200, 0, std::cos(a) * 200)));
    }
    world.Step(3);  // pools grown to what the targets need
    testing_support::countedAllocations = 0;
    testing_support::countingAllocations = true;
    for (int frame = 0; frame < 10; ++frame) {
        // Scaling a position by 1.01 keeps its direction from the camera, so no target changes
        // kind. The distance does change, from 200 to 202 in the first frame and to about 221
        // after ten, so the texts are rewritten while allocations are counted.
        for (game::MyTarget* target : targets)
            target->transform()->SetPosition(target->transform()->position() * 1.01f);
        // Called directly instead of stepping the world, so that only the manager's own work is
        // counted.
        manager->Place();  // the distances change, the markers stay
    }
    // Switched off before the check, so whatever the assertion allocates isn't counted.
    testing_support::countingAllocations = false;
    EXPECT_EQ(testing_support::countedAllocations, 0);
}

}  // namespace
}  // namespace ui_tests

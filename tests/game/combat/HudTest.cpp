/*
 * Tests the flight HUD by the vertices it leaves in the overlay's draw list. The fixture builds
 * the objects the HUD reads; a test sets their fields, steps the world and compares the frame with
 * the same labels and pictures drawn on their own by Label and Picture. Both sides go through the
 * same GUI code, so expectations are written as rectangles, texts and colours, not as glyph
 * positions. Some references reach the HUD half a second in, so time has to pass before tests rely
 * on them. The button tests click through the pointer and then read the mode, the scene or the
 * time scale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/core/Core.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIPointer.h"
#include "game/combat/DamageManager.h"
#include "game/combat/GameManager.h"
#include "game/combat/GameUI.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/FlightView.h"
#include "game/flight/MouseLock.h"
#include "game/flight/PlayerController.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::GUI;
using engine::Overlay;
using engine::Rect;
using engine::TextAnchor;
using engine::Texture;
using engine::Vector2;
using engine::Vertex2D;
using Vertices = std::vector<Vertex2D>;

// ---- reading what a GUI pass drew ----

// The same GUI call made alone, with identity matrix, gives the vertices it adds to a frame.
// The frame's own drawing is put back afterwards.
template <class Draw>
Vertices DrawnAlone(const Color& color, Draw draw) {
    // A copy, not a reference: the next line empties the very list it was taken from, and the copy
    // is what puts the frame back. That lets a test call Label or Picture between two checks of
    // one frame. The matrix stays at identity and the colour ends at white, whatever they were
    // before.
    const engine::DrawList2D frame = Overlay::List();
    Overlay::List().Clear();
    GUI::matrix = engine::Matrix4x4::identity;
    GUI::color = color;
    draw();
    Vertices v = Overlay::List().vertices();
    Overlay::List() = frame;
    GUI::color = Color::white;
    return v;
}

// Rectangle, text, alignment, size and colour are all part of the match: the same words at size 30
// do not equal those at 45. Whatever is not passed in comes from the skin's default label, so a
// HUD label that changed anything else in its style would no longer match.
Vertices Label(const Rect& rect, std::string_view text, TextAnchor alignment, int size, const Color& color) {
    return DrawnAlone(color, [&] {
        engine::GUIStyle style = engine::GUISkin::DefaultLabel();
        style.alignment = alignment;
        style.fontSize = size;
        GUI::Label(rect, text, style);
    });
}

Vertices Picture(const Rect& rect, const std::shared_ptr<Texture>& texture, const Color& color) {
    return DrawnAlone(color, [&] { GUI::DrawTexture(rect, texture); });
}

// Colour counts as well as place, so a label in the right spot but drawn white does not pass for a
// black one.
bool SameVertex(const Vertex2D& a, const Vertex2D& b) {
    return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

// Where piece starts inside frame, or npos.
std::size_t Find(const Vertices& frame, const Vertices& piece) {
    // An empty piece counts as not found. Otherwise a label that produced no vertices would match
    // at index 0, and Drawn would pass on nothing.
    if (piece.empty() || piece.size() > frame.size()) return std::string::npos;
    // With 12 vertices in the frame and 4 in the piece, start runs from 0 to 8, so frame[start +
    // i] stays inside the frame. The piece has to lie there in one run; its vertices scattered
    // among others are no match.
    for (std::size_t start = 0; start + piece.size() <= frame.size(); ++start) {
        std::size_t i = 0;
        while (i < piece.size() && SameVertex(frame[start + i], piece[i])) ++i;
        if (i == piece.size()) return start;
    }
    return std::string::npos;
}

// Whether the frame just drawn holds piece.
bool Drawn(const Vertices& piece) { return Find(Overlay::List().vertices(), piece) != std::string::npos; }

// Stricter than Drawn: size and order must agree too, so anything extra, missing or drawn in
// another order fails.
bool SameDrawing(const Vertices& frame, const Vertices& expected) {
    if (frame.size() != expected.size()) return false;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (!SameVertex(frame[i], expected[i])) return false;
    }
    return true;
}

// The smallest rectangle around count vertices from first on. The starting corners lie far outside
// the screen, so the first vertex replaces them all; with count 0 they would remain, with the
// minimum above the maximum. The caller keeps first + count within v.
Rect Bounds(const Vertices& v, std::size_t first, std::size_t count) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = first; i < first + count; ++i) {
        x0 = std::min(x0, v[i].position.x), y0 = std::min(y0, v[i].position.y);
        x1 = std::max(x1, v[i].position.x), y1 = std::max(y1, v[i].position.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

void Append(Vertices& to, const Vertices& piece) { to.insert(to.end(), piece.begin(), piece.end()); }

// A click at a GUI point (origin top left): pressed one frame, released the next.
void Click(testing_support::TestWorld& world, Vector2 gui) {
    // The pointer's y runs up from the bottom, the GUI's down from the top: on a screen 720 high,
    // GUI y 630 becomes 90.
    const Vector2 screen(gui.x, static_cast<float>(engine::Screen::height()) - gui.y);
    engine::UIPointer::Press(screen);
    world.Step();
    engine::UIPointer::Release(screen);
    // The frame with the release has run by the time Click returns, so callers can check at once
    // what the button did to the HUD.
    world.Step();
}

// ---- a flight at 1280 x 720 ----

// The mission hub, the game manager, the controls, the health and the weapons have rules of their
// own: their fields are set here and their behaviour kept out (disabled), so what is tested is
// only how the HUD reads and draws them.
class HudTest : public testing::Test {
protected:
    // Sets up a flight that shows the full display: shooting allowed, 3 of 20 kills, 80 health and
    // one weapon. The hub is disabled, so it is put into MissionInfo::instance by hand instead of
    // being left to its own start-up.
    HudTest() {
        GameObject* hubObject = GameObject::Create("Mission");
        hub = hubObject->AddComponent<game::MissionInfo>();
        hub->SetEnabled(false);
        game::MissionInfo::instance = hub;
        hub->TargetKills = 20;
        hub->canShoot = true;

        manager = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        manager->SetEnabled(false);
        manager->Killed = 3;

        aircraft = MakeAircraft(80);
        hud = GameObject::Create("Hud")->AddComponent<game::GameUI>();
    }
    // The instance pointer and the UI pointer are static state that outlives the fixture. This
    // body runs before the world member is destroyed, so instance is cleared while the hub still
    // exists and the next test does not start with a stale one.
    ~HudTest() override {
        game::MissionInfo::instance = nullptr;
        engine::UIPointer::Reset();
    }

    // Points controls and launcher at the new plane, so after a second call those two members act
    // on the latest one; storing the returned plane in aircraft is left to the caller. The
    // launcher sits on a child object and is named as the current weapon through the selector's
    // list, at index 0.
    GameObject* MakeAircraft(int hp) {
        GameObject* plane = GameObject::Create("Player");
        controls = plane->AddComponent<game::PlayerController>();
        controls->SetEnabled(false);
        auto* health = plane->AddComponent<game::DamageManager>();
        health->SetEnabled(false);
        health->HP = hp;
        launcher = GameObject::Create("Gun", plane->transform())->AddComponent<game::WeaponLauncher>();
        launcher->SetEnabled(false);
        auto* selector = plane->AddComponent<game::WeaponController>();
        selector->SetEnabled(false);
        selector->WeaponLists = {launcher};
        selector->CurrentWeapon = 0;
        launcher->Icon = icon;
        return plane;
    }

    // Past the half second after which the HUD gathers its references.
    void StartFlight() { world.StepSeconds(0.6); }

    static Vertices Frame() { return Overlay::List().vertices(); }

    testing_support::TestWorld world;
    std::shared_ptr<Texture> icon = std::make_shared<Texture>(64, 64);
    game::MissionInfo* hub = nullptr;
    game::GameManager* manager = nullptr;
    GameObject* aircraft = nullptr;
    game::PlayerController* controls = nullptr;
    game::WeaponLauncher* launcher = nullptr;
    game::GameUI* hud = nullptr;
};

struct FlightCase {
    const char* name;
    bool canShoot;
    bool isTraining;
    int ammo;
    // The share of the reload still to go: 0.25 shows as 75%, and 0.371 leaves 62.9, which is cut
    // to 62.
    float reloading;
    bool infinity;
    bool icon;
    const char* ammoText;  // nullptr: none
    // Read only when ammoText is set, so the cases without text carry 0.
    int ammoSize;
};

// The cases share one flight; each changes the fields and draws one more frame. Together they fix
// the order of the ammunition rules. Unlimited ammunition gives no text. Otherwise shots left give
// their number, even with a reload value present. At zero shots, a reload value above 0 gives the
// percentage and 0 gives a plain "0".
TEST_F(HudTest, FlightDisplayDrawsKillsHealthIconAndAmmunition) {
    const FlightCase cases[] = {
        {"battle", true, false, 7, 0, false, true, "7", 30},
        {"a quarter of the reload to go", true, false, 0, 0.25f, false, true, "Reloading 75%", 30},
        {"reload rounds down", true, false, 0, 0.371f, false, true, "Reloading 62%", 30},
        {"shots left while the reload value lingers", true, false, 2, 0.5f, false, true, "2", 30},
        {"empty, reload not begun", true, false, 0, 0, false, true, "0", 30},
        {"training: ammunition at 45", true, true, 4, 0, false, true, "4", 45},
        {"unlimited: icon only", true, false, 0, 0.5f, true, true, nullptr, 0},
        {"no icon", true, false, 5, 0, false, false, "5", 30},
        {"cannot shoot", false, false, 5, 0, false, true, nullptr, 0},
        {"cannot shoot, training", false, true, 5, 0, false, true, nullptr, 0},
    };
    StartFlight();
    const Color black = Color::black;
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        hub->canShoot = c.canShoot;
        hub->isTraining = c.isTraining;
        launcher->Ammo = c.ammo;
        launcher->ReloadingProcess = c.reloading;
        launcher->InfinityAmmo = c.infinity;
        launcher->Icon = c.icon ? icon : nullptr;
        controls->Active = false;  // as the game manager's pause leaves it
        world.Step();
        // Frame returns a copy, so it is not disturbed when Label and Picture clear and refill the
        // live list below.
        const Vertices frame = Frame();

        Vertices expected;
        // Training hides kills and health but keeps the weapon part. With canShoot false nothing
        // at all is appended, so the frame has to be empty. The pieces go in by drawing order,
        // which SameDrawing checks as well.
        if (c.canShoot && !c.isTraining) {
            Append(expected, Label(Rect(20, 20, 200, 50), "Kills 3/20", TextAnchor::UpperLeft, 45, black));
            Append(expected, Label(Rect(980, 20, 200, 50), "HEALTH 80", TextAnchor::UpperRight, 45, black));
        }
        // Icon and text are independent: unlimited ammunition still shows the icon, and a missing
        // icon leaves the ammunition text in place.
        if (c.canShoot && c.icon) Append(expected, Picture(Rect(1060, 500, 200, 200), icon, black));
        if (c.ammoText) {
            Append(expected, Label(Rect(850, 650, 200, 50), c.ammoText, TextAnchor::UpperRight, c.ammoSize, black));
        }
        EXPECT_TRUE(SameDrawing(frame, expected))
            << frame.size() << " vertices drawn, " << expected.size() << " expected";
        EXPECT_TRUE(controls->Active);  // switched back on at every draw
    }
}

TEST_F(HudTest, HealthSitsRightAlignedInItsBoxAndTheIconFillsItsSquare) {
    StartFlight();
    world.Step();
    // Counted because the loop would pass unnoticed if no command used the icon's texture.
    int icons = 0;
    const auto& list = Overlay::List();
    for (const auto& command : list.commands()) {
        if (command.texture != icon.get()) continue;
        // Six indices are two triangles, one quad. The test stops if this fails, as the next lines
        // take the command's first index as the start of the quad's four vertices.
        ASSERT_EQ(command.indexCount, 6u);
        const std::uint32_t first = list.indices()[command.firstIndex];
        EXPECT_EQ(Bounds(list.vertices(), first, 4), Rect(1060, 500, 200, 200));
        ++icons;
    }
    EXPECT_EQ(icons, 1);

    const Vertices frame = Frame();
    const Vertices health = Label(Rect(980, 20, 200, 50), "HEALTH 80", TextAnchor::UpperRight, 45, Color::black);
    const std::size_t at = Find(frame, health);
    // Ends the test if the label is absent, since npos used as a start index would read outside
    // the frame.
    ASSERT_NE(at, std::string::npos);
    const Rect ink = Bounds(frame, at, health.size());
    EXPECT_NEAR(ink.xMax(), 1180, 1.0f);  // the last glyph's ink on the box's right edge
    EXPECT_GT(ink.xMin(), 980);
    EXPECT_GE(ink.yMin(), 20);
}

// Health is already drawn at 0.4 seconds, which shows that the HUD is running and that the kills
// are missing only because of the wait. The camera button called that early has to do nothing.
TEST_F(HudTest, KillsAndTheCameraButtonWaitForTheReferencesHalfASecondIn) {
    GameObject* rigObject = GameObject::Create("Rig");
    rigObject->AddComponent<engine::Camera>();
    auto* rig = rigObject->AddComponent<game::FlightView>();
    GameObject* cockpit = GameObject::Create("Cockpit");
    cockpit->AddComponent<engine::Camera>();
    // The rig starts at index 0 and the cockpit becomes index 1, the step SwitchCamera is expected
    // to make once the references are there.
    rig->AddCamera(cockpit);
    const Vertices kills = Label(Rect(20, 20, 200, 50), "Kills 3/20", TextAnchor::UpperLeft, 45, Color::black);
    const Vertices health = Label(Rect(980, 20, 200, 50), "HEALTH 80", TextAnchor::UpperRight, 45, Color::black);

    world.StepSeconds(0.4);
    EXPECT_EQ(Find(Frame(), kills), std::string::npos);
    EXPECT_NE(Find(Frame(), health), std::string::npos);
    hud->SwitchCamera();
    EXPECT_EQ(rig->indexCamera, 0);

    // 0.4 + 0.2 = 0.6 seconds, past the half second. The button then has to move several things
    // together: the index, the enabled camera and the hub's CurrentCamera.
    world.StepSeconds(0.2);
    EXPECT_NE(Find(Frame(), kills), std::string::npos);
    hud->SwitchCamera();
    EXPECT_EQ(rig->indexCamera, 1);
    EXPECT_TRUE(cockpit->GetComponent<engine::Camera>()->enabled());
    EXPECT_FALSE(rigObject->GetComponent<engine::Camera>()->enabled());
    EXPECT_EQ(hub->CurrentCamera.get(), cockpit);
}

// Losing the aircraft empties the whole display, kills included. A new one is found without
// another half second of waiting, but the frame that finds it still draws nothing, so its values
// appear one step later.
TEST_F(HudTest, ARespawnedAircraftIsPickedUpAtTheNextDraw) {
    StartFlight();
    engine::Object::Destroy(aircraft);
    world.Step();
    world.Step();  // no aircraft: nothing
    EXPECT_TRUE(Frame().empty());

    MakeAircraft(55);
    // This is already the new plane's launcher, as MakeAircraft has just replaced the member.
    launcher->Ammo = 9;
    world.Step();  // found: drawn from the next pass on
    EXPECT_TRUE(Frame().empty());
    world.Step();
    EXPECT_TRUE(Drawn(Label(Rect(980, 20, 200, 50), "HEALTH 55", TextAnchor::UpperRight, 45, Color::black)));
    EXPECT_TRUE(Drawn(Label(Rect(850, 650, 200, 50), "9", TextAnchor::UpperRight, 30, Color::black)));
}

TEST_F(HudTest, PauseStopsTimeAndResumeReturnsToTheFlightDisplay) {
    // An odd width: centred on 1280 the left edge would fall at 589.5, and the picture is expected
    // at the whole pixel 590, which is 640 - 101 / 2 in integers.
    hud->Logo = std::make_shared<Texture>(101, 60);
    StartFlight();
    hud->Mode = 2;
    // Locked first, so that finding it unlocked below shows the pause screen did it.
    game::MouseLock::MouseLocked(true);
    world.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(controls->Active);
    EXPECT_FALSE(game::MouseLock::MouseLocked());
    const Vertices frame = Frame();
    EXPECT_TRUE(Drawn(Label(Rect(0, 420, 1280, 100), "Pause", TextAnchor::MiddleCenter, 16, Color::white)));
    EXPECT_TRUE(Drawn(Picture(Rect(590, 210, 101, 60), hud->Logo, Color::white)));

    // The click steps the world at time scale 0, so the button has to work while time stands
    // still. Mode and time are back as soon as the release is handled; the controls and the flight
    // display are checked after one more draw.
    Click(world, Vector2(640, 630));  // "Resume"
    EXPECT_EQ(hud->Mode, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    world.Step();
    EXPECT_TRUE(controls->Active);
    EXPECT_TRUE(Drawn(Label(Rect(20, 20, 200, 50), "Kills 3/20", TextAnchor::UpperLeft, 45, Color::black)));
}

TEST_F(HudTest, GameOverLeavesTimeRunning) {
    hud->Logo = std::make_shared<Texture>(200, 80);
    hud->Mode = 1;
    StartFlight();
    // Half speed is neither the pause's 0 nor the normal 1, so a game over screen that stopped
    // time and one that reset it would both be caught.
    engine::Time::SetTimeScale(0.5f);
    game::MouseLock::MouseLocked(true);
    world.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(controls->Active);
    EXPECT_FALSE(game::MouseLock::MouseLocked());
    const Vertices frame = Frame();
    EXPECT_TRUE(Drawn(Label(Rect(0, 420, 1280, 30), "Game Over", TextAnchor::MiddleCenter, 16, Color::white)));
    EXPECT_TRUE(Drawn(Picture(Rect(540, 160, 200, 80), hud->Logo, Color::white)));
}

// 0 is the flight display, 1 game over and 2 the pause. Any other value, here 3, leaves the screen
// empty even with an aircraft and the references in place.
TEST_F(HudTest, OtherModesDrawNothing) {
    hud->Mode = 3;
    StartFlight();
    world.Step();
    EXPECT_TRUE(Frame().empty());
}

TEST_F(HudTest, MissingPiecesAreLoggedOnceAndDrawnAround) {
    auto* selector = aircraft->GetComponent<game::WeaponController>();
    // The list holds one launcher, so index 4 is past its end. The HUD has to treat that as no
    // launcher and still draw the health.
    selector->CurrentWeapon = 4;
    hud->Mode = 2;  // without a logo
    StartFlight();
    // Several frames with the same gap must leave a single line in the log; a message at each draw
    // would count higher.
    world.Step(3);
    EXPECT_EQ(world.log().Count("GameUI on 'Hud': no Logo"), 1);
    EXPECT_TRUE(Drawn(Label(Rect(0, 420, 1280, 100), "Pause", TextAnchor::MiddleCenter, 16, Color::white)));

    hud->Mode = 0;
    world.Step(3);
    EXPECT_EQ(world.log().Count("GameUI on 'Hud': the player's weapon selector has no current launcher"), 1);
    EXPECT_TRUE(Drawn(Label(Rect(980, 20, 200, 50), "HEALTH 80", TextAnchor::UpperRight, 45, Color::black)));
}

// ---- the screens' buttons load scenes ----

struct ButtonCase {
    const char* name;
    const char* scene;
    Vector2 button;  // GUI pixels at 1280 x 720
    const char* loaded;
    float timeScale;
};

// The Mode in each scene's JSON picks the screen: 2 is the pause, 1 game over. Each case loads its
// scene into a world of its own, draws one frame before the click, and then reads the active
// scene, the marker and the time scale.
TEST(HudButtonsTest, PauseAndGameOverButtonsLoadScenes) {
    testing_support::TempDir content;
    content.Write("build.json", R"({"scenes": ["DemoScene", "Paused", "Over"]})");
    content.Write("scenes/DemoScene.json", R"({"objects": [{"name": "Menu"}]})");
    content.Write("scenes/Paused.json",
                  R"({"objects": [{"name": "Hud", "components": [{"type": "GameUI", "Mode": 2}]}]})");
    content.Write("scenes/Over.json",
                  R"({"objects": [{"name": "Hud", "components": [{"type": "GameUI", "Mode": 1}]}]})");
    const ButtonCase cases[] = {
        {"pause: main menu", "Paused", {640, 550}, "DemoScene", 1},
        {"pause: resume", "Paused", {640, 630}, "Paused", 1},
        {"game over: restart", "Over", {640, 630}, "Over", 1},
        {"game over: main menu", "Over", {640, 550}, "DemoScene", 1},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world({.content = content.path()});
        ASSERT_TRUE(world.LoadScene(c.scene));
        GameObject::Find("Hud")->GetComponent<game::GameUI>()->Logo = std::make_shared<Texture>(100, 50);
        GameObject::Create("Marker");  // gone once any scene is built again
        world.Step();
        Click(world, c.button);
        world.Step();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, c.loaded);
        // Restart ends in the scene it began in, "Over", so the name alone cannot tell a reload
        // from no load at all. The marker can: it has to survive Resume and be gone in the other
        // cases.
        EXPECT_EQ(GameObject::Find("Marker") == nullptr, std::string(c.name) != "pause: resume");
        // The pause screen stops time, so 1 here means that both of its buttons start time again,
        // the one to the menu included.
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
        // The pointer's state is static and would otherwise carry over into the next case's world.
        engine::UIPointer::Reset();
    }
}

}  // namespace

namespace {

// Runs only where the weapon selector's own switching is built; until then it says so and skips.
TEST(HudWithWeaponsTest, SwitchWeaponStepsTheSelectorOfTheFlightModelOnItsObject) {
    testing_support::TestWorld world;
    GameObject* aircraft = GameObject::Create("Player");
    aircraft->AddComponent<game::PlayerController>()->SetEnabled(false);
    auto* model = aircraft->AddComponent<game::FlightSystem>();
    model->SetEnabled(false);
    auto* selector = aircraft->AddComponent<game::WeaponController>();
    selector->SetEnabled(false);
    for (const char* name : {"Gun", "Missiles"}) {
        auto* launcher = GameObject::Create(name, aircraft->transform())->AddComponent<game::WeaponLauncher>();
        launcher->SetEnabled(false);
        selector->WeaponLists.emplace_back(launcher);
    }
    // The selector is tried alone first and then put back to 0. If it does not step by itself the
    // test ends here, so a failure further down concerns the HUD's passing on of the call.
    selector->SwitchWeapon();
    ASSERT_EQ(selector->CurrentWeapon, 1) << "the selector moves to its second weapon";
    selector->CurrentWeapon = 0;

    // The HUD is added to the model's own object and reaches the selector through this link.
    model->WeaponControl = selector;
    auto* hud = aircraft->AddComponent<game::GameUI>();
    hud->SwitchWeapon();  // the references come half a second in
    EXPECT_EQ(selector->CurrentWeapon, 0);
    world.StepSeconds(0.6);
    hud->SwitchWeapon();
    EXPECT_EQ(selector->CurrentWeapon, 1);
    // With two weapons the second step wraps from 1 back to 0.
    hud->SwitchWeapon();
    EXPECT_EQ(selector->CurrentWeapon, 0);
}

}  // namespace

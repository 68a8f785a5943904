/*
 * Follows a share from the button to the logged result, in worlds drawn offscreen. A press, called
 * directly or clicked through the pointer, is followed by a stepped frame, after which the screen
 * is a PNG in the cache folder and a request naming it has reached the share sheet. That sheet is
 * either the recording one, which keeps its requests and is answered by the test, or the desktop
 * one, whose launches and clipboard texts are read from the world's device. XDG_CACHE_HOME points
 * into the world's temporary folder, so the world has to exist before the variable is set, and the
 * variable has to be set before a press.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/share/DesktopShareSheet.h"
#include "engine/services/share/RecordingShareSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPointer.h"
#include "game/menu/Menu.h"
#include "game/mission/MissionInfo.h"
#include "game/share/ShareScript.h"
#include "tests/engine/services/ScopedEnv.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace share_tests {
namespace {

namespace fs = std::filesystem;

// An offscreen world whose cache folder is a temporary one, with a red panel over the middle of
// the screen (the interface) and the share script.
class ShareTest : public ::testing::Test {
protected:
    // The flag picks the sheet for the whole life of the world: false gives the recording one that
    // sheet() expects, true the desktop one.
    explicit ShareTest(bool desktop = false)
        : world(Offscreen(desktop)), cache(world.temp().path() / "cache"), env("XDG_CACHE_HOME", cache.string()) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = GameObject::Create("Panel", canvas->transform());
        panel->AddComponent<RectTransform>()->SizeDelta = Vector2(400, 400);
        image = panel->AddComponent<Image>();
        image->Color = Color(1, 0, 0, 1);
        script = GameObject::Create("GameOverPop")->AddComponent<game::ShareScript>();
        world.Step();
    }

    // Static because it runs in the constructor's initializer list, before the world or another
    // member exists.
    static testing_support::TestWorld::Options Offscreen(bool desktop) {
        testing_support::TestWorld::Options options;
        options.render = RenderBackendKind::Offscreen;
        options.width = 480;
        options.height = 270;
        options.desktopShareSheet = desktop;
        return options;
    }

    // The cast is to a reference, so in a world built with the desktop sheet it throws
    // std::bad_cast instead of returning null.
    RecordingShareSheet& sheet() { return dynamic_cast<RecordingShareSheet&>(world.shareSheet()); }
    fs::path file() const { return cache / "contrail" / "shared img.png"; }

    // The order of these three members matters. They are initialized from top to bottom, and cache
    // is made from the world's temporary folder while env is made from cache. Destruction runs the
    // other way, so env goes while the world is still there.
    testing_support::TestWorld world;
    fs::path cache;
    services_tests::ScopedEnv env;
    Image* image = nullptr;
    game::ShareScript* script = nullptr;
};

TEST_F(ShareTest, ThePictureIsTheScreenAtThePressInterfaceIncluded) {
    script->ShareButton();
    world.Step();
    // The fatal assertions on the sizes guard the indexing below: with no request, [0] would read
    // past the end of an empty vector.
    ASSERT_EQ(sheet().requests().size(), 1u);
    const ShareRequest& request = sheet().requests()[0];
    ASSERT_EQ(request.files().size(), 1u);
    EXPECT_EQ(request.files()[0].path, file());  // the name with its space, unchanged
    EXPECT_EQ(request.files()[0].path.filename().string(), "shared img.png");
    EXPECT_EQ(request.files()[0].contentType, "");
    EXPECT_EQ(request.subject(), "Subject goes here");
    EXPECT_EQ(request.text(), "My Kills");

    RgbImage picture;
    ASSERT_TRUE(ImageFile::ReadPng(file(), picture));
    EXPECT_EQ(picture.width, 480);
    EXPECT_EQ(picture.height, 270);
    // The centre of a 480 by 270 picture, which the red panel covers. Limits are used instead of
    // exact values, so a small difference from drawing doesn't fail the test.
    const Color32 middle = picture.GetPixel(240, 135);
    EXPECT_TRUE(middle.r > 200 && middle.g < 40 && middle.b < 40) << middle;
}

TEST_F(ShareTest, TwoPressesShareTheSameFileAndTheSecondReplacesTheFirst) {
    script->ShareButton();
    world.Step();
    // The panel turns blue and a frame is drawn before the second press, so the two pictures
    // differ. As both requests name the same path, a blue centre in the file proves that the
    // second picture overwrote the first.
    image->Color = Color(0, 0, 1, 1);
    world.Step();
    script->ShareButton();
    world.Step();
    ASSERT_EQ(sheet().requests().size(), 2u);
    EXPECT_EQ(sheet().requests()[0].files()[0].path, sheet().requests()[1].files()[0].path);
    RgbImage picture;
    ASSERT_TRUE(ImageFile::ReadPng(file(), picture));
    const Color32 middle = picture.GetPixel(240, 135);
    EXPECT_TRUE(middle.b > 200 && middle.r < 40) << middle;
    // The first sheet was still open: the second closed it, as a new sheet over an old one does.
    EXPECT_EQ(world.log().Count("Share result: Cancelled, selected app: "), 1);
}

TEST_F(ShareTest, AFolderThatCannotBeWrittenSharesNothingAndLogsOneLine) {
    // The cache folder is made first because an ofstream doesn't create folders. A plain file then
    // takes the name "contrail", so no folder of that name can be made for the picture.
    fs::create_directories(cache);
    std::ofstream(cache / "contrail") << "a file where the folder should be";
    // Emptied just before the press, so the single line expected below can only come from the
    // press and the two frames after it.
    world.log().Clear();
    script->ShareButton();
    world.Step(2);
    EXPECT_TRUE(sheet().requests().empty());
    ASSERT_EQ(world.log().Lines().size(), 1u);
    EXPECT_NE(world.log().Lines()[0].find("ShareScript on 'GameOverPop': couldn't write"), std::string::npos)
        << world.log().Lines()[0];
}

TEST_F(ShareTest, TheResultHandlerLogsTheOutcomeAndTheApp) {
    const struct {
        ShareOutcome outcome;
        const char* app;
        const char* line;
    } cases[] = {{ShareOutcome::Shared, "Clipboard", "Share result: Shared, selected app: Clipboard"},
                 {ShareOutcome::Cancelled, "", "Share result: Cancelled, selected app: "},
                 {ShareOutcome::Failed, "xdg-open", "Share result: Failed, selected app: xdg-open"}};
    // Each round must answer its sheet. One left open would be closed by the next press, which
    // logs a Cancelled line of its own, and the count of one line would no longer hold.
    for (const auto& c : cases) {
        world.log().Clear();
        script->ShareButton();
        world.Step();
        sheet().Answer(c.outcome, c.app);
        ASSERT_EQ(world.log().Lines().size(), 1u) << c.line;
        EXPECT_EQ(world.log().Lines()[0], c.line);
    }
}

// The same scene with the desktop sheet in place of the recording one. Tests here go through
// desktop(), since the base's sheet() would throw on this sheet.
class DesktopShareTest : public ShareTest {
protected:
    DesktopShareTest() : ShareTest(true) {}
    DesktopShareSheet& desktop() { return dynamic_cast<DesktopShareSheet&>(world.shareSheet()); }
};

// Runs the four choices one after another in one world, so the device's lists grow from round to
// round.
TEST_F(DesktopShareTest, EachChoiceRunsItsActionWithTheFileAndReportsItsApp) {
    const struct {
        DesktopShareSheet::Choice choice;
        // The first entry is the program. Only the emptiness of the second is looked at: empty
        // stands for the picture itself, and "folder" is a marker for the folder that holds it,
        // not a path.
        std::vector<std::string> launch;  // empty: none
        const char* line;
    } cases[] = {
        {DesktopShareSheet::Choice::OpenFile, {"xdg-open", ""}, "Share result: Shared, selected app: xdg-open"},
        {DesktopShareSheet::Choice::ShowFolder,
         {"xdg-open", "folder"},
         "Share result: Shared, selected app: File manager"},
        {DesktopShareSheet::Choice::CopyPath, {}, "Share result: Shared, selected app: Clipboard"},
        {DesktopShareSheet::Choice::Cancel, {}, "Share result: Cancelled, selected app: "},
    };
    for (const auto& c : cases) {
        // Launches of earlier rounds stay in the list, so the count is taken before the press and
        // compared with the one after the choice.
        const std::size_t launches = world.device().launches().size();
        script->ShareButton();
        world.Step();
        ASSERT_TRUE(desktop().open()) << c.line;
        EXPECT_NE(GameObject::Find("Share sheet"), nullptr);
        // Cleared once the sheet is open, which leaves only the line that the choice itself logs.
        world.log().Clear();
        desktop().Choose(c.choice);
        world.Step();
        EXPECT_FALSE(desktop().open());
        EXPECT_EQ(GameObject::Find("Share sheet"), nullptr);
        ASSERT_EQ(world.log().Lines().size(), 1u) << c.line;
        EXPECT_EQ(world.log().Lines()[0], c.line);
        // Copying the path and cancelling start no program, so the count must not have moved. The
        // continue also keeps launch[1] below from being read on an empty vector.
        if (c.launch.empty()) {
            EXPECT_EQ(world.device().launches().size(), launches) << c.line;
            continue;
        }
        ASSERT_EQ(world.device().launches().size(), launches + 1) << c.line;
        const std::vector<std::string> expected = {
            "xdg-open", c.launch[1].empty() ? file().string() : file().parent_path().string()};
        EXPECT_EQ(world.device().launches().back(), expected) << c.line;
    }
    // Checked after the loop: of the four choices only CopyPath may have written to the clipboard,
    // and what it wrote is the picture's path as text.
    ASSERT_EQ(world.device().clipboard().size(), 1u);
    EXPECT_EQ(world.device().clipboard()[0], file().string());
}

TEST_F(DesktopShareTest, TheSheetIsDrawnOverTheGameAndItsButtonsChoose) {
    script->ShareButton();
    world.Step(2);
    ASSERT_TRUE(desktop().open());
    RgbImage frame;
    ASSERT_TRUE(world.render().ReadFrame(frame));
    const Color32 middle = frame.GetPixel(240, 135);  // the red panel, under the sheet now
    // The panel alone would give a red above 200, as the picture test shows, so a value under 120
    // means that something was drawn over it.
    EXPECT_LT(middle.r, 120) << middle;
    // The last button is Cancel: a click on it closes the sheet as a player's would.
    GameObject* panel = GameObject::Find("Share sheet");
    ASSERT_NE(panel, nullptr);
    const float unit = 0.5f;  // 270 lines: the sheet's 720-line layout at its smallest scale
    // Four buttons of 56 with a gap of 10 each, plus 120 for the rest, at half scale: 60 + 4 * (28
    // + 5) = 192. With a margin of 10 below the panel its top is at 270 - 192 - 10 = 68 from the
    // top of the screen.
    const float panelHeight = 120 * unit + 4 * (56 * unit + 10 * unit);
    const float top = 270 - panelHeight - 20 * unit;
    // Skipping three buttons with their gaps and adding half a button lands in the middle of the
    // fourth: 68 + 58 + 99 + 14 = 239 from the top, which is 31 from the bottom. A change to the
    // sheet's layout has to be repeated in these numbers.
    const Vector2 cancel(240,
                         270 - (top + 116 * unit + 3 * (66 * unit) + 28 * unit));  // screen points, from the bottom
    // Press and release are a frame apart, as in a real click.
    UIPointer::Press(cancel);
    world.Step();
    UIPointer::Release(cancel);
    world.Step(2);
    EXPECT_FALSE(desktop().open());
    EXPECT_TRUE(world.log().Contains("Share result: Cancelled, selected app: "));
}

// The game-over panel of a level has a share button: a click on it shares the screen as it is,
// panel included, at the screen's size.
TEST(LevelShareTest, TheGameOverPanelsShareButtonSharesTheScreen) {
    testing_support::TestWorld::Options options;
    options.render = RenderBackendKind::Offscreen;
    options.width = 640;
    options.height = 360;
    testing_support::TestWorld world(options);
    // Needs the world's temporary folder, so it comes after the world, and it must be in place
    // before the button is clicked.
    services_tests::ScopedEnv env("XDG_CACHE_HOME", (world.temp().path() / "cache").string());
    ASSERT_TRUE(world.LoadScene("ModernCity"));
    world.Step(5);
    GameObject* level = GameObject::Find("Level");
    ASSERT_NE(level, nullptr);
    // Ends the level by message, without flying it, which brings up the panel that holds the
    // button.
    level->SendMessage("GameOver");
    world.Step(2);
    GameObject* button = GameObject::Find("Share");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    const Vector2 at = button->GetComponent<RectTransform>()->screenPosition();
    UIPointer::Press(at);
    world.Step();
    UIPointer::Release(at);
    world.Step(2);
    auto& sheet = dynamic_cast<RecordingShareSheet&>(world.shareSheet());
    ASSERT_EQ(sheet.requests().size(), 1u);
    RgbImage picture;
    ASSERT_TRUE(ImageFile::ReadPng(sheet.requests()[0].files()[0].path, picture));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 360);
}

// The share buttons where a player has something to show besides the game-over panel: the result of
// a won mission, in the seconds before the menu loads, and the menu's high-score panel. A click through
// the pointer reaches the sheet with "shared img.png" at the screen's size.
class ShownShareButton : public ::testing::Test {
protected:
    // As in ShareTest, world is declared before env because the variable's value is a path inside
    // the world's temporary folder.
    ShownShareButton() : world(Options()), env("XDG_CACHE_HOME", (world.temp().path() / "cache").string()) {}

    static testing_support::TestWorld::Options Options() {
        testing_support::TestWorld::Options options;
        options.render = RenderBackendKind::Offscreen;
        options.width = 640;
        options.height = 360;
        return options;
    }

    // Clicks the point the element reports as its screen position. A fatal assertion leaves only
    // this helper, not the test that called it, so after a missing element the test still runs on
    // to its next check.
    void Click(GameObject* element) {
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->activeInHierarchy()) << element->name();
        const Vector2 at = element->GetComponent<RectTransform>()->screenPosition();
        UIPointer::Press(at);
        world.Step();
        UIPointer::Release(at);
        world.Step(2);
    }

    // Expects the click to have been the only share in this world, then reads the file back to
    // prove that a real picture of the full screen was written.
    void ExpectOneShareOfTheScreen() {
        auto& sheet = dynamic_cast<RecordingShareSheet&>(world.shareSheet());
        ASSERT_EQ(sheet.requests().size(), 1u);
        const fs::path path = sheet.requests()[0].files()[0].path;
        EXPECT_EQ(path.filename().string(), "shared img.png");
        RgbImage picture;
        ASSERT_TRUE(ImageFile::ReadPng(path, picture));
        EXPECT_EQ(picture.width, 640);
        EXPECT_EQ(picture.height, 360);
    }

    testing_support::TestWorld world;
    services_tests::ScopedEnv env;
};

TEST_F(ShownShareButton, AWonMissionsResultOffersItUntilTheMenuLoads) {
    ASSERT_TRUE(world.LoadScene("ModernCity"));
    world.Step(5);
    game::MissionInfo* hub = game::MissionInfo::instance.get();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->MissionCompletePop);
    EXPECT_FALSE(hub->MissionCompletePop->activeSelf()) << "nothing to show while the mission runs";
    // Sets the count directly instead of shooting down ten enemies; the steps that follow let the
    // mission notice it and show its result.
    hub->KillCount = 10;
    world.Step(2);
    ASSERT_EQ(hub->Notification->Content, game::MissionInfo::kCompleteText);
    // Searched for below the pop-up and not in the whole scene, because the game-over panel of
    // ModernCity has a button called "Share" too.
    Transform* share = hub->MissionCompletePop->transform()->Find("Share");
    ASSERT_NE(share, nullptr);
    Click(share->gameObject());
    ExpectOneShareOfTheScreen();
}

TEST_F(ShownShareButton, TheMenusHighScorePanelHasOne) {
    ASSERT_TRUE(world.LoadScene("DemoScene"));
    world.StepSeconds(3.2);
    auto* menu = Object::FindObjectOfType<game::Menu>();
    ASSERT_NE(menu, nullptr);
    Click(menu->highScore_button.get());
    world.StepSeconds(3.5);  // the main menu leaves over 2.7 s, then the panel comes in
    // Looked up through the panel's own transform, so the click is sure to go to the high-score
    // panel's button.
    Transform* share = menu->highScorePopUp->transform()->Find("Share");
    ASSERT_NE(share, nullptr);
    Click(share->gameObject());
    ExpectOneShareOfTheScreen();
}

}  // namespace
}  // namespace share_tests

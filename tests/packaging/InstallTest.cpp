// The game installed as a package installs it: `cmake --install` into a prefix of its own, and the Debian
// package that CPack makes from the same rules.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"
#include "tools/contentgen/AppIcons.h"

namespace {

using testing_support::ProcessRun;
using testing_support::RunCommand;
using testing_support::TempDir;

// The shell takes text between single quotes literally, so spaces in a path don't split it into
// several arguments.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Installs the build into prefix; returns what cmake said when it failed.
ProcessRun Install(const std::filesystem::path& prefix) {
    // Error output is joined to standard output, so a failed assertion can print cmake's own
    // message.
    return RunCommand(std::string(CONTRAIL_CMAKE_COMMAND) + " --install " + Quoted(CONTRAIL_BUILD_DIR) + " --prefix " +
                      Quoted(prefix) + " 2>&1");
}

// The installed game, with no variable pointing it at the build's folders.
ProcessRun RunInstalled(const std::filesystem::path& prefix, const std::string& arguments) {
    // Both variables are removed for this one command, so values inherited from the test's
    // environment can't stand in for files the install left out. The install's binary folder must
    // be relative: joining an absolute path would discard the prefix.
    return RunCommand("env -u CONTRAIL_CONTENT -u CONTRAIL_GENERATED " +
                      Quoted(prefix / CONTRAIL_INSTALL_BINDIR / "contrail") + " " + arguments + " 2>&1");
}

// The shell's own lookup succeeds when the name can be run. Its output is dropped because the exit
// code alone answers.
bool OnPath(const std::string& tool) { return RunCommand("command -v " + tool + " >/dev/null 2>&1").exitCode == 0; }

// Width and height from a PNG's header.
std::array<std::uint32_t, 2> PngSize(const std::filesystem::path& file) {
    // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type,
    // so the width is at byte 16 and the height at byte 20. A file that can't be opened leaves the
    // zeroed buffer as it was and gives 0 by 0.
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    auto word = [&](int at) {
        // The bytes are stored highest first, so 0, 0, 1, 0 reads as 256. Each is widened to 32
        // unsigned bits before the shift, since a byte of 128 or more moved up by 24 would not fit
        // a signed int.
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
               std::uint32_t{head[at + 3]};
    };
    return {word(16), word(20)};
}

// Complaints of a run that found a file missing: a magenta stand-in, a silent clip, flat ground, a failed load.
constexpr std::array<const char*, 5> kComplaints = {"couldn't be loaded", "magenta", "silent clip", "flat ground",
                                                    "cannot read"};

// Makes a fresh install for each test, because googletest builds a new fixture object every time.
// A test may therefore delete installed files, as the one about the missing build list does,
// without disturbing the others.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        const ProcessRun install = Install(prefix_.path());
        // A fatal failure in SetUp keeps the test body from running, so a broken install is
        // reported once with cmake's output and not as a list of missing files.
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }
    // The preferences live in a folder apart from the prefix, so runs of the game neither use the
    // player's own preferences nor add files to the installed tree.
    std::filesystem::path Prefs() const { return home_.path() / "prefs.sqlite"; }

    TempDir prefix_;
    TempDir home_;
};

TEST_F(Installed, PutsTheGameItsContentDesktopEntryIconsAndDocumentsInPlace) {
    const std::filesystem::path bin = CONTRAIL_INSTALL_BINDIR;
    const std::vector<std::filesystem::path> files = {
        bin / "contrail",
        "share/contrail/content/build.json",
        "share/contrail/content/scenes/DemoScene.json",
        "share/contrail/content/scenes/ModernCity.json",
        "share/contrail/generated/.generated",
        "share/contrail/generated/textures/logo.png",
        "share/contrail/generated/terrains/coast.pgm",
        "share/applications/contrail.desktop",
        "share/icons/hicolor/scalable/apps/contrail.svg",
        "share/metainfo/contrail.metainfo.xml",
        "share/man/man6/contrail.6.gz",
        "share/doc/contrail/README.md",
        "share/doc/contrail/copyright",
        "share/doc/contrail/changelog.gz",
    };
    for (const std::filesystem::path& file : files) {
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix_.path() / file)) << file;
    }
    // Masks the permission bits down to the owner's execute bit. A binary copied as plain data
    // would pass the file check above but fail here.
    EXPECT_NE(
        std::filesystem::status(prefix_.path() / bin / "contrail").permissions() & std::filesystem::perms::owner_exec,
        std::filesystem::perms::none);
    // The icons go where desktops look for them, not among the game's data.
    EXPECT_FALSE(std::filesystem::exists(prefix_.path() / "share/contrail/generated/icons"));
    // The sizes come from the icon generator's own list, so a size added there is checked here
    // too. For 48 the path is share/icons/hicolor/48x48/apps/contrail.png, and its header must say
    // 48 by 48.
    for (const int size : contentgen::AppIcons::Sizes()) {
        const std::string side = std::to_string(size);
        const auto icon = prefix_.path() / ("share/icons/hicolor/" + side + "x" + side + "/apps/contrail.png");
        // Stops the test before a missing icon's header is read.
        ASSERT_TRUE(std::filesystem::is_regular_file(icon)) << icon;
        EXPECT_EQ(PngSize(icon), (std::array<std::uint32_t, 2>{std::uint32_t(size), std::uint32_t(size)})) << icon;
    }
}

TEST_F(Installed, PlaysALevelAndTheMenuFromItsOwnFolders) {
    const std::filesystem::path shot = home_.path() / "level.png";
    // A picture, so meshes, textures and terrains are really read from the installed folders.
    const ProcessRun level = RunInstalled(prefix_.path(),
                                          "--headless --scene ModernCity --seconds 1 --seed 3 --width 320 "
                                          "--height 180 --prefs " +
                                              Quoted(Prefs()) + " --screenshot " + Quoted(shot));
    EXPECT_EQ(level.exitCode, 0) << level.output;
    // One simulated second must come out as exactly 60 frames, which shows that the level ran to
    // its end and did not just load.
    EXPECT_NE(level.output.find("'ModernCity' ran 60 frames"), std::string::npos) << level.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
    // Without a --scene argument the game starts in DemoScene, the menu. It reuses the preferences
    // file named in the level's run.
    const ProcessRun menu = RunInstalled(prefix_.path(), "--headless --seconds 1 --prefs " + Quoted(Prefs()));
    EXPECT_EQ(menu.exitCode, 0) << menu.output;
    EXPECT_NE(menu.output.find("'DemoScene' ran 60 frames"), std::string::npos) << menu.output;
    for (const char* complaint : kComplaints) {
        EXPECT_EQ(level.output.find(complaint), std::string::npos) << complaint << "\n" << level.output;
        EXPECT_EQ(menu.output.find(complaint), std::string::npos) << complaint << "\n" << menu.output;
    }
}

TEST_F(Installed, ReadsTheContentBesideItsBinaryAndNamesThatFolder) {
    // Without its build list the installed game says so about its own folder, never falling back to the build's.
    const std::filesystem::path content = prefix_.path() / "share/contrail/content";
    // Just the build list is removed. The folder and its scenes remain, so the error must come
    // from the missing list and not from a missing folder.
    std::filesystem::remove(content / "build.json");
    const ProcessRun run = RunInstalled(prefix_.path(), "--headless --seconds 1 --prefs " + Quoted(Prefs()));
    EXPECT_NE(run.exitCode, 0);
    // The whole output is compared, so one extra line fails the test. The path in the message
    // proves which folder was searched.
    EXPECT_EQ(run.output, "contrail: the content folder '" + content.string() +
                              "' has no build list (build.json): it is not a content folder\n");
}

TEST_F(Installed, DesktopEntryAndAppStreamMetadataAreValid) {
    const bool desktopTool = OnPath("desktop-file-validate");
    const bool appstreamTool = OnPath("appstreamcli");
    // Skips only when both validators are missing. With one of them present, the entry's text is
    // still checked and that tool is run.
    if (!desktopTool && !appstreamTool) GTEST_SKIP() << "desktop-file-validate and appstreamcli are not installed";
    const std::filesystem::path desktop = prefix_.path() / "share/applications/contrail.desktop";
    std::ifstream in(desktop);
    const std::string entry((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The newlines on both sides make the match a complete line: "Exec=contrail" would otherwise
    // also be found inside "TryExec=contrail" or before further arguments.
    EXPECT_NE(entry.find("\nCategories=Game;ActionGame;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=contrail\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=contrail\n"), std::string::npos) << entry;
    if (desktopTool) {
        const ProcessRun run = RunCommand("desktop-file-validate " + Quoted(desktop) + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The validator can print warnings and still exit with 0, so its output must be empty as
        // well.
        EXPECT_EQ(run.output, "");
    }
    if (appstreamTool) {
        // Without network access the result doesn't depend on whether the links in the metadata
        // can be reached.
        const ProcessRun run = RunCommand("appstreamcli validate --no-net " +
                                          Quoted(prefix_.path() / "share/metainfo/contrail.metainfo.xml") + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Validation was successful"), std::string::npos) << run.output;
    }
}

#ifndef CONTRAIL_SANITIZED_BUILD
// Packs the existing build into a temporary folder, then examines the archive with dpkg-deb
// without installing it.
TEST(DebianPackage, HoldsTheGameItsContentDesktopEntryAndIconWithItsLibrariesAsDependencies) {
    TempDir out;
    const ProcessRun pack = RunCommand(std::string(CONTRAIL_CPACK_COMMAND) + " --config " +
                                       Quoted(std::filesystem::path(CONTRAIL_BUILD_DIR) / "CPackConfig.cmake") +
                                       " -B " + Quoted(out.path()) + " 2>&1");
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    const ProcessRun arch = RunCommand("dpkg --print-architecture");
    ASSERT_EQ(arch.exitCode, 0);
    // dpkg ends its answer with a newline, which is cut off before the name is put together. On
    // amd64 the file name ends in "_amd64.deb".
    const std::filesystem::path deb = out.path() / ("contrail_" + std::string(CONTRAIL_VERSION) + "_" +
                                                    arch.output.substr(0, arch.output.find('\n')) + ".deb");
    ASSERT_TRUE(std::filesystem::is_regular_file(deb)) << pack.output;

    const ProcessRun list = RunCommand("dpkg-deb --contents " + Quoted(deb));
    ASSERT_EQ(list.exitCode, 0) << list.output;
    const std::string bin = "./usr/" + std::string(CONTRAIL_INSTALL_BINDIR);
    const std::vector<std::string> files = {bin + "/contrail",
                                            "./usr/share/contrail/content/build.json",
                                            "./usr/share/contrail/content/scenes/ModernCity.json",
                                            "./usr/share/contrail/generated/textures/logo.png",
                                            "./usr/share/applications/contrail.desktop",
                                            "./usr/share/icons/hicolor/48x48/apps/contrail.png",
                                            "./usr/share/icons/hicolor/scalable/apps/contrail.svg",
                                            "./usr/share/man/man6/contrail.6.gz"};
    for (const std::string& file : files) {
        // In the listing the path comes last on its line, after a space. Matching that space and
        // the newline demands the exact path, so a longer path that merely contains it doesn't
        // count.
        EXPECT_NE(list.output.find(" " + file + "\n"), std::string::npos) << file;
    }
    // Read from the linked libraries, beside what the game opens at run time.
    const ProcessRun depends = RunCommand("dpkg-deb --field " + Quoted(deb) + " Depends");
    // For libc6 a minimum version is demanded too, while for the others finding the name is
    // enough.
    for (const char* package : {"libc6 (>=", "libsdl2-2.0-0", "libopenal1", "libsqlite3-0", "fonts-dejavu-core"}) {
        EXPECT_NE(depends.output.find(package), std::string::npos) << package << "\n" << depends.output;
    }
    // Comes after the content and dependency checks, so those have already run and their failures
    // still count when lintian is missing.
    if (!OnPath("lintian")) GTEST_SKIP() << "lintian is not installed: the package's checks are left out";
    const ProcessRun lint = RunCommand("lintian " + Quoted(deb) + " 2>&1");
    // Lintian marks errors with "E:" and warnings with "W:". Warnings are allowed here, and the
    // exit code is not looked at.
    EXPECT_EQ(lint.output.find("E: "), std::string::npos) << lint.output;
}
#endif

}  // namespace

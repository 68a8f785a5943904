// `contrail --bot` from the command line: the hook attaches the bot to a level, the run ends at
// the menu or after its seconds, and one summary line tells how it went.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

using testing_support::ProcessRun;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

std::string SummaryLine(const std::string& output) {
    const std::size_t at = output.find("bot: scene ");
    if (at == std::string::npos) return "";
    return output.substr(at, output.find('\n', at) - at);
}

class BotCommandLine : public ::testing::Test {
protected:
    ProcessRun Run(const std::string& arguments) const {
        return testing_support::RunCommand(std::string(CONTRAIL_BINARY) + " --headless --bot --seed 5 --prefs '" +
                                           prefs().string() + "' " + arguments + " 2>&1");
    }
    std::filesystem::path prefs() const { return temp_.path() / "prefs.sqlite"; }
    TempDir temp_;
};

TEST_F(BotCommandLine, OutsideALevelItFliesNothingAndStillSumsUp) {
    const ProcessRun run = Run("--scene Debrief --seconds 1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SummaryLine(run.output),
              "bot: scene '(no level)', 1.00 s played, 0 kills, 0 bunkers, Mission 0 -> 0, last notification \"\", "
              "flights: none");
}

TEST_F(BotCommandLine, ModernCityIsPlayedToTheMenuAndTheSummaryTellsTheWin) {
    {
        TestWorld world;
        if (!world.scenes().buildList().IndexOf("ModernCity"))
            GTEST_SKIP() << "ModernCity is not in content/build.json yet";
    }
    {
        engine::PreferenceStore store(prefs());
        store.SetInt("Mission", 5);
    }
    const ProcessRun run = Run("--scene ModernCity --seconds 900");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string summary = SummaryLine(run.output);
    EXPECT_EQ(summary.find("bot: scene 'ModernCity', "), 0u) << summary;
    EXPECT_NE(summary.find("Mission 5 -> 6, last notification \"Mission Complete Return to base\""), std::string::npos)
        << summary;
    EXPECT_EQ(summary.find(" 900.00 s played"), std::string::npos) << "it ends back at the menu, before the seconds";
    EXPECT_EQ(summary.substr(summary.rfind(", flights: ")), ", flights: ModernCity won") << summary;
}

// Started on the menu (no --scene), the bot taps its way to the next course, flies it, and back at the
// menu goes on to the next, until the seconds end; the summary names each level with how it ended.
TEST_F(BotCommandLine, FromTheMenuItPlaysTheLadderOnUntilTheSecondsEnd) {
    const ProcessRun run = Run("--seconds 400");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string summary = SummaryLine(run.output);
    EXPECT_EQ(summary.find("bot: scene 'TrainingOne', 400.00 s played, "), 0u) << summary;
    const std::size_t flights = summary.rfind(", flights: ");
    ASSERT_NE(flights, std::string::npos) << summary;
    EXPECT_EQ(summary.substr(flights, 45), ", flights: TrainingOne won, TrainingTwo won, ") << summary;
    engine::PreferenceStore store(prefs());
    EXPECT_GE(store.GetInt("Mission"), 2);
    EXPECT_NE(summary.find("Mission 0 -> " + std::to_string(store.GetInt("Mission")) + ", "), std::string::npos)
        << summary;
}

}  // namespace

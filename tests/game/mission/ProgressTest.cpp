#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/mission/PrefKeys.h"
#include "game/mission/Progress.h"
#include "tests/support/TempDir.h"

namespace {

namespace PrefKeys = game::PrefKeys;
using engine::PlayerPrefs;
using engine::PreferenceStore;
using game::Progress;

class ProgressTest : public testing::Test {
protected:
    void TearDown() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(ProgressTest, AdvancesOnlyFromTheExpectedEntry) {
    struct Case {
        std::optional<int> stored;  // nullopt: never written
        int won;
        bool advances;
        int after;
    };
    const Case cases[] = {
        {7, 7, true, 8},                                  // mission 4 won for the first time
        {8, 7, false, 8},                                 // and replayed later
        {9, 7, false, 9},    {std::nullopt, 0, true, 1},  // training 1 on a fresh install
        {3, 4, false, 3},                                 // an entry not open yet
        {11, 11, true, 12},                               // mission 8 opens mission 9
        {12, 12, false, 12},                              // mission 9 is the last entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + (c.stored ? std::to_string(*c.stored) : "nothing") + ", won " + std::to_string(c.won));
        testing_support::TempDir folder;
        const auto file = folder.path() / "prefs.sqlite";
        {
            PreferenceStore store(file);
            PlayerPrefs::Use(&store);
            if (c.stored) PlayerPrefs::SetInt(PrefKeys::Mission, *c.stored);
            EXPECT_EQ(Progress::AdvanceFrom(c.won), c.advances);
            EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Mission), c.after);
            PlayerPrefs::Use(nullptr);
        }
        EXPECT_EQ(PreferenceStore(file).GetInt(PrefKeys::Mission), c.after);  // what reached the file
    }
}

TEST_F(ProgressTest, OnlyGyroExactlyMeansTiltSteering) {
    struct Case {
        std::optional<std::string> control;
        bool gyro;
    };
    const Case cases[] = {
        {"Gyro", true}, {"Touch", false}, {"", false}, {"gyro", false}, {"Gyro ", false}, {std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control.value_or("(never written)"));
        testing_support::TempDir fresh;
        PreferenceStore store(fresh.path() / "prefs.sqlite");
        PlayerPrefs::Use(&store);
        if (c.control) PlayerPrefs::SetString(PrefKeys::Control, *c.control);
        EXPECT_EQ(Progress::IsGyroControl(), c.gyro);
        PlayerPrefs::Use(nullptr);
    }
}

}  // namespace

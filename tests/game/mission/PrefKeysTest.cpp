#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/mission/PrefKeys.h"
#include "tests/support/TempDir.h"

namespace {

namespace PrefKeys = game::PrefKeys;
using engine::PlayerPrefs;
using engine::PreferenceStore;

// Saved data already holds these spellings; a renamed constant would silently orphan a player's progress.
TEST(PrefKeys, SpellingsAreTheStoredOnes) {
    const std::vector<std::string> ints(PrefKeys::AllIntKeys.begin(), PrefKeys::AllIntKeys.end());
    const std::vector<std::string> expectedInts = {
        "Mission",  "MissionPanel", "TrainingPanel", "TrainingOne", "TrainingTwo", "TrainingThree", "TrainingFour",
        "t1_Plane", "t2_Plane",     "t3_Plane",      "t4_Plane",    "kill",        "Sound",         "Vibrate"};
    EXPECT_EQ(ints, expectedInts);
    const std::vector<std::string> strings(PrefKeys::AllStringKeys.begin(), PrefKeys::AllStringKeys.end());
    EXPECT_EQ(strings, std::vector<std::string>{"Control"});
    EXPECT_EQ(PrefKeys::ControlTouch, "Touch");
    EXPECT_EQ(PrefKeys::ControlGyro, "Gyro");
}

TEST(PrefKeys, NoKeyIsListedTwice) {
    std::set<std::string_view> seen;
    for (auto key : PrefKeys::AllIntKeys) EXPECT_TRUE(seen.insert(key).second) << key;
    for (auto key : PrefKeys::AllStringKeys) EXPECT_TRUE(seen.insert(key).second) << key;
}

// A fresh install: training 1 only, no panel flags, sound and vibration on, first aircraft, touch steering.
TEST(PrefKeys, EveryKeyReadsItsDefaultOnAFreshStore) {
    testing_support::TempDir folder;
    PreferenceStore store(folder.path() / "prefs.sqlite");
    PlayerPrefs::Use(&store);
    for (auto key : PrefKeys::AllIntKeys) EXPECT_EQ(PlayerPrefs::GetInt(key), 0) << key;
    for (auto key : PrefKeys::AllStringKeys) EXPECT_EQ(PlayerPrefs::GetString(key), "") << key;
    PlayerPrefs::Use(nullptr);
}

}  // namespace

/*
 * Checks that the static preference calls work in memory while no store is chosen and go to the
 * chosen store otherwise. That choice is shared by the whole program, so the fixture clears it
 * after each test. One test also closes a store and opens its file again to find the values there.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace {

using engine::PlayerPrefs;
using engine::PreferenceStore;

class PlayerPrefsTest : public testing::Test {
protected:
    void TearDown() override { PlayerPrefs::Use(nullptr); }
};

// The fallback isn't emptied between tests, so the two tests use different keys.
TEST_F(PlayerPrefsTest, WithoutAStoreWorksInMemory) {
    PlayerPrefs::Use(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("fallback int"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("fallback text"), "");
    PlayerPrefs::SetInt("fallback int", -3);
    PlayerPrefs::SetString("fallback text", "Gyro");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("fallback int"), -3);
    EXPECT_EQ(PlayerPrefs::GetString("fallback text"), "Gyro");
}

TEST_F(PlayerPrefsTest, ForwardsEveryCallToTheChosenStore) {
    testing_support::TempDir folder;
    const auto file = folder.path() / "prefs.sqlite";
    {
        PreferenceStore store(file);
        store.SetString("chosen text", "Touch");
        PlayerPrefs::Use(&store);
        PlayerPrefs::SetInt("chosen int", 12);
        EXPECT_EQ(store.GetInt("chosen int"), 12);
        EXPECT_EQ(PlayerPrefs::GetString("chosen text"), "Touch");
        PlayerPrefs::SetString("chosen text", "Gyro");
        EXPECT_EQ(store.GetString("chosen text"), "Gyro");
        EXPECT_EQ(PlayerPrefs::GetInt("chosen int"), 12);
        PlayerPrefs::Save();

        // The store ends with this block, so it must no longer be the chosen one by then.
        PlayerPrefs::Use(nullptr);  // back to the fallback, which never saw these writes
        EXPECT_EQ(PlayerPrefs::GetInt("chosen int"), 0);
        EXPECT_EQ(PlayerPrefs::GetString("chosen text"), "");
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("chosen int"), 12);
    EXPECT_EQ(reopened.GetString("chosen text"), "Gyro");
}

}  // namespace

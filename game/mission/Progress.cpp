/*
 * Moves the stored mission progress up one step at a time and tests the stored steering choice.
 */
#include "game/mission/Progress.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/mission/PrefKeys.h"

namespace game {

bool Progress::AdvanceFrom(int expected) {
    // Position 11 can still store 12, but 12 is refused, so no write here passes LastEntry.
    if (expected < 0 || expected >= LastEntry) return false;
    if (engine::PlayerPrefs::GetInt(PrefKeys::Mission) != expected) return false;
    engine::PlayerPrefs::SetInt(PrefKeys::Mission, expected + 1);
    return true;
}

bool Progress::IsGyroControl() { return engine::PlayerPrefs::GetString(PrefKeys::Control) == PrefKeys::ControlGyro; }

}  // namespace game

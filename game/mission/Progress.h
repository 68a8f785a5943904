#pragma once

namespace game {

// The progress ladder held in "Mission" and the steering choice held in "Control", read through PlayerPrefs.
// The ladder's entries, in menu order: training 1 to 4 (0 to 3), then missions 1 to 9 (4 to 12).
class Progress {
public:
    Progress() = delete;

    static constexpr int LastEntry = 12;  // mission 9; winning it writes nothing

    // Winning the entry at position expected: stores expected + 1 only while "Mission" is exactly expected,
    // so replaying an older entry changes nothing. Returns whether it stored.
    static bool AdvanceFrom(int expected);

    static bool IsGyroControl();  // only "Gyro" exactly; any other text, "" included, is touch
};

}  // namespace game

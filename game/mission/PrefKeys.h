#pragma once

#include <array>
#include <string_view>

// The names under which the game stores what it remembers between runs. Saved data depends on the exact
// spellings, odd ones included ("kill", "t1_Plane"); a key never written reads as 0 or "".
namespace game::PrefKeys {

// Integers
inline constexpr std::string_view Mission = "Mission";              // progress ladder, 0 to 12: see Progress
inline constexpr std::string_view MissionPanel = "MissionPanel";    // 1: the menu opens mission selection next
inline constexpr std::string_view TrainingPanel = "TrainingPanel";  // 1: the menu opens training selection next
inline constexpr std::string_view TrainingOne = "TrainingOne";      // 1: the course's instructions were shown
inline constexpr std::string_view TrainingTwo = "TrainingTwo";
inline constexpr std::string_view TrainingThree = "TrainingThree";
inline constexpr std::string_view TrainingFour = "TrainingFour";
inline constexpr std::string_view t1_Plane = "t1_Plane";  // aircraft flown in training course 1: 0, 1 or 2
inline constexpr std::string_view t2_Plane = "t2_Plane";
inline constexpr std::string_view t3_Plane = "t3_Plane";
inline constexpr std::string_view t4_Plane = "t4_Plane";
inline constexpr std::string_view kill = "kill";        // high score in planes shot down
inline constexpr std::string_view Sound = "Sound";      // 0 on, 1 off
inline constexpr std::string_view Vibrate = "Vibrate";  // 0 on, 1 off

// Strings
inline constexpr std::string_view Control = "Control";  // steering: only ControlGyro means tilt

inline constexpr std::string_view ControlTouch = "Touch";
inline constexpr std::string_view ControlGyro = "Gyro";

inline constexpr std::array AllIntKeys{
    Mission,  MissionPanel, TrainingPanel, TrainingOne, TrainingTwo, TrainingThree, TrainingFour,
    t1_Plane, t2_Plane,     t3_Plane,      t4_Plane,    kill,        Sound,         Vibrate,
};
inline constexpr std::array AllStringKeys{Control};

}  // namespace game::PrefKeys

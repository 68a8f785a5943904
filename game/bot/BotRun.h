#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class MissionInfo;

// A --bot run of the game: a BotPilot on the player's jet whenever a level loads, a BotMenu on the menu
// whenever it loads, and what the run's one-line summary tells at the end (the first level, the last
// flight's kills and bunkers, the stored "Mission" before and after, the notification line's last
// text, and each level flown with how it ended).
class BotRun {
public:
    BotRun() = delete;

    // How a flight ended, as the game shows it: the result on the notification line, or the game-over
    // panel after the jet went down (shot, into the ground, with an empty tank, or when the
    // out-of-area countdown ran out).
    enum class Ending { Flying, Won, TimeUp, ShotDown, Crashed, OutOfFuel, OutOfArea };

    // After every scene switch: a level's player jet gets a pilot and a new flight begins; the menu
    // gets the hand that picks and launches the next level (BotMenu); the debrief and any other scene
    // get nothing. In a window, or in a run that began at the menu, the level's game manager also gets
    // the hand that presses Restart at game over (BotGameOver), so play goes on.
    static void Attach(std::uint32_t seed, bool windowed = false);
    // Each frame a pilot flies: the mission's counters as they stand, and a result on the line.
    static void Observe(const MissionInfo& mission);
    static void EndFlight(Ending ending);  // the first ending of the flight under way counts
    static std::string Summary(double secondsPlayed);
    static void Reset();  // a new run

    // Queries
    static bool attached() { return !scene_.empty(); }
    static const std::string& scene() { return scene_; }
    static int kills() { return kills_; }
    static int bunkers() { return bunkers_; }
    static int missionBefore() { return missionBefore_; }
    static const std::string& notification() { return notification_; }
    static const std::vector<Ending>& flights() { return flights_; }     // one per level flown, in order
    static const std::vector<std::string>& levels() { return levels_; }  // the scene of each flight
    static bool fromMenu() { return fromMenu_; }                         // the run began at the menu
    static std::string_view NameOf(Ending ending);                       // "won", "shot down", ...

private:
    static inline std::string scene_;  // the first level the bot flew
    static inline int kills_ = 0;
    static inline int bunkers_ = 0;
    static inline int missionBefore_ = 0;
    static inline std::string notification_;
    static inline std::vector<Ending> flights_;
    static inline std::vector<std::string> levels_;
    static inline bool fromMenu_ = false;
};

}  // namespace game

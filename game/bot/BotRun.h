#pragma once

#include <cstdint>
#include <string>

namespace game {

class MissionInfo;

// A --bot run of the game: a BotPilot on the player's jet whenever a level loads, and what the run's
// one-line summary tells at the end (the level, its kills and bunkers, the stored "Mission" before
// and after, the notification line's last text).
class BotRun {
public:
    BotRun() = delete;

    // After every scene switch: a level's player jet gets a pilot; the menu, the debrief and any
    // scene without a player's controls get nothing.
    static void Attach(std::uint32_t seed);
    // Each frame a pilot flies: the mission's counters as they stand.
    static void Observe(const MissionInfo& mission);
    static std::string Summary(double secondsPlayed);
    static void Reset();  // a new run

    // Queries
    static bool attached() { return !scene_.empty(); }
    static const std::string& scene() { return scene_; }
    static int kills() { return kills_; }
    static int bunkers() { return bunkers_; }
    static int missionBefore() { return missionBefore_; }
    static const std::string& notification() { return notification_; }

private:
    static inline std::string scene_;  // the first level the bot flew
    static inline int kills_ = 0;
    static inline int bunkers_ = 0;
    static inline int missionBefore_ = 0;
    static inline std::string notification_;
};

}  // namespace game

/*
 * Keeps, in static state shared by the whole run, a record of each flight the bot makes and turns
 * it into one line of text. Attach opens a flight by adding an entry to flights_ and the matching
 * one to levels_; Observe copies the counters and closes the flight when a result text appears,
 * and EndFlight takes an ending from any caller. Summary reads the record without changing it, and
 * Reset empties it for the next run.
 */
#include "game/bot/BotRun.h"

#include <cstdio>

#include "engine/assets/SceneManager.h"
#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/bot/BotGameOver.h"
#include "game/bot/BotMenu.h"
#include "game/bot/BotPilot.h"
#include "game/combat/GameManager.h"
#include "game/flight/PlayerController.h"
#include "game/menu/Menu.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PrefKeys.h"

namespace game {

void BotRun::Attach(std::uint32_t seed, bool windowed) {
    if (Menu* menu = engine::Object::FindObjectOfType<Menu>()) {
        // Only a menu met before the first flight marks the run as begun there. On a later return
        // flights_ holds entries, so missionBefore_ keeps its first value.
        if (flights_.empty() && scene_.empty()) {
            fromMenu_ = true;
            missionBefore_ = engine::PlayerPrefs::GetInt(PrefKeys::Mission);
        }
        if (!menu->GetComponent<BotMenu>()) menu->gameObject()->AddComponent<BotMenu>();
        return;
    }
    PlayerController* controls = engine::Object::FindObjectOfType<PlayerController>();
    // A pilot already on the jet means this level has been entered in the lists, so a repeated
    // call adds no second flight.
    if (!controls || controls->GetComponent<BotPilot>()) return;
    const std::string& level = engine::SceneManager::GetActiveScene().name;
    if (scene_.empty()) {
        scene_ = level;
        // A run from the menu took the value there; reading it again would pick up whatever was
        // stored in between.
        if (!fromMenu_) missionBefore_ = engine::PlayerPrefs::GetInt(PrefKeys::Mission);
    }
    // Both lists grow together, because Summary reads them with one index.
    flights_.push_back(Ending::Flying);
    levels_.push_back(level);
    auto* pilot = controls->gameObject()->AddComponent<BotPilot>();
    // Dropping the top bit keeps the int from going negative: 0x80000005 becomes 5.
    pilot->Seed = static_cast<int>(seed & 0x7fffffffu);
    if (GameManager* manager = engine::Object::FindObjectOfType<GameManager>(); manager && (windowed || fromMenu_)) {
        if (!manager->GetComponent<BotGameOver>()) manager->gameObject()->AddComponent<BotGameOver>();
    }
    engine::Debug::Log("Bot flying '", controls->gameObject()->name(), "' in '",
                       engine::SceneManager::GetActiveScene().name, "'");
}

void BotRun::Observe(const MissionInfo& mission) {
    kills_ = mission.KillCount;
    bunkers_ = mission.BunkerDestoryCount;
    // Copied only when it changes: the line keeps its text for seconds.
    if (const engine::Text* line = mission.Notification.get(); line && line->Content != notification_) {
        notification_ = line->Content;
        if (notification_ == MissionInfo::kCompleteText || notification_ == MissionInfo::kTrainingCompleteText) {
            EndFlight(Ending::Won);
        }
        if (notification_ == MissionInfo::kNotCompleteText) EndFlight(Ending::TimeUp);
    }
}

void BotRun::EndFlight(Ending ending) {
    // Before the first flight this does nothing, and a flight marked Won stays Won if a crash is
    // reported after it.
    if (!flights_.empty() && flights_.back() == Ending::Flying) flights_.back() = ending;
}

std::string_view BotRun::NameOf(Ending ending) {
    switch (ending) {
        case Ending::Flying:
            return "still flying";
        case Ending::Won:
            return "won";
        case Ending::TimeUp:
            return "time up";
        case Ending::ShotDown:
            return "shot down";
        case Ending::Crashed:
            return "crashed";
        case Ending::OutOfFuel:
            return "out of fuel";
        case Ending::OutOfArea:
            return "out of the area";
    }
    return "?";
}

std::string BotRun::Summary(double secondsPlayed) {
    const int after = engine::PlayerPrefs::GetInt(PrefKeys::Mission);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", secondsPlayed);
    std::string flights;
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        if (!flights.empty()) flights += ", ";
        // Two flights read like "Coast won, (unnamed) crashed".
        flights += (levels_[i].empty() ? std::string("(unnamed)") : levels_[i]) + " ";
        flights += NameOf(flights_[i]);
    }
    return "bot: scene '" + (scene_.empty() ? std::string("(no level)") : scene_) + "', " + seconds + " s played, " +
           std::to_string(kills_) + " kills, " + std::to_string(bunkers_) + " bunkers, Mission " +
           std::to_string(missionBefore_) + " -> " + std::to_string(after) + ", last notification \"" + notification_ +
           "\", flights: " + (flights.empty() ? std::string("none") : flights);
}

void BotRun::Reset() {
    scene_.clear();
    kills_ = 0;
    bunkers_ = 0;
    missionBefore_ = 0;
    notification_.clear();
    flights_.clear();
    levels_.clear();
    fromMenu_ = false;
}

}  // namespace game

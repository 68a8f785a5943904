#include "game/bot/BotRun.h"

#include <cstdio>

#include "engine/assets/SceneManager.h"
#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/bot/BotPilot.h"
#include "game/flight/PlayerController.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PrefKeys.h"

namespace game {

void BotRun::Attach(std::uint32_t seed) {
    PlayerController* controls = engine::Object::FindObjectOfType<PlayerController>();
    if (!controls || controls->GetComponent<BotPilot>()) return;
    if (scene_.empty()) {
        scene_ = engine::SceneManager::GetActiveScene().name;
        missionBefore_ = engine::PlayerPrefs::GetInt(PrefKeys::Mission);
    }
    auto* pilot = controls->gameObject()->AddComponent<BotPilot>();
    pilot->Seed = static_cast<int>(seed & 0x7fffffffu);
    engine::Debug::Log("Bot flying '", controls->gameObject()->name(), "' in '",
                       engine::SceneManager::GetActiveScene().name, "'");
}

void BotRun::Observe(const MissionInfo& mission) {
    kills_ = mission.KillCount;
    bunkers_ = mission.BunkerDestoryCount;
    // Copied only when it changes: the line keeps its text for seconds.
    if (const engine::Text* line = mission.Notification.get(); line && line->Content != notification_) {
        notification_ = line->Content;
    }
}

std::string BotRun::Summary(double secondsPlayed) {
    const int after = engine::PlayerPrefs::GetInt(PrefKeys::Mission);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", secondsPlayed);
    return "bot: scene '" + (scene_.empty() ? std::string("(no level)") : scene_) + "', " + seconds + " s played, " +
           std::to_string(kills_) + " kills, " + std::to_string(bunkers_) + " bunkers, Mission " +
           std::to_string(missionBefore_) + " -> " + std::to_string(after) + ", last notification \"" + notification_ +
           "\"";
}

void BotRun::Reset() {
    scene_.clear();
    kills_ = 0;
    bunkers_ = 0;
    missionBefore_ = 0;
    notification_.clear();
}

}  // namespace game

#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "game/bot/BotFingers.h"

namespace engine {
class Tweener;
}  // namespace engine

namespace game {

class Menu;

// The bot's hand at the menu: it reads the stored "Mission" as a player reads the lit entries, and
// walks the panels to the next course or battle by tapping what it sees, one button at a time, once
// the menu has stopped moving. A course is flown on its first aircraft; with every entry
// reached it flies the last battle again, and with none (a negative "Mission") free roam. Taps go
// out through the scripted touches, so the menu reads the bot as it reads a person.
class BotMenu final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<BotMenu>& t);

    // The menu is still this long (scaled) before a tap. A move waits at most 0.65 s between two
    // elements, so a quiet second means the move has ended.
    float QuietSeconds = 1.0f;
    // The same button is tapped again only after this long: a battle's press leaves the menu still
    // for 2 s before the loading screen covers it.
    float RepeatSeconds = 8.0f;

    // Callbacks
    void Start() override;
    void Update() override;
    void OnDisable() override;  // the finger lifts

    // Queries
    int goal() const { return goal_; }  // the entry of MissionButtons it is heading for; -1 free roam
    int taps() const { return taps_; }
    // The button the next tap goes to, once it and the panel around it are at rest; null while the
    // menu moves, is covered by the loading screen, or shows nothing that leads on.
    engine::GameObject* NextTap() const;

private:
    bool Moving() const;  // a panel's element or the menu's jet is on its way

    engine::Ref<Menu> menu_;
    std::vector<engine::Ref<engine::Tweener>> moves_;  // the menu's one-way position and scale tweens
    BotFingers fingers_;
    int goal_ = -1;
    int taps_ = 0;
    float quietSince_ = 0.0f;  // scaled time since which nothing has moved
    engine::Ref<engine::GameObject> lastTap_;
    float lastTapAt_ = 0.0f;
};

}  // namespace game

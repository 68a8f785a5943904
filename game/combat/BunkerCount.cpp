/*
 * Shows the mission's bunker count against Goal in a text label, polling the mission each frame.
 */
#include "game/combat/BunkerCount.h"

#include "engine/core/Describe.h"
#include "game/mission/MissionInfo.h"

namespace game {

void BunkerCount::Describe(engine::TypeInfo<BunkerCount>& t) {
    t.Field("Label", &BunkerCount::Label).Field("Goal", &BunkerCount::Goal);
}

void BunkerCount::Start() {
    if (!Label) Label = GetComponent<engine::Text>();
    if (!Label) engine::Debug::LogWarning("BunkerCount on '", name(), "': no Text to show the count in");
    text_.reserve(32);
}

void BunkerCount::Update() {
    const MissionInfo* mission = MissionInfo::instance;
    engine::Text* label = Label;
    if (!mission || !label) return;
    const int count = mission->BunkerDestoryCount;
    // shown_ starts at -1, so a count of 0 already differs and the first update with a mission and
    // a label writes "BUNKERS 0/5".
    if (count == shown_) return;
    shown_ = count;
    text_ = "BUNKERS ";
    text_ += std::to_string(count);
    text_ += '/';
    text_ += std::to_string(Goal);
    label->Content = text_;
}

}  // namespace game

/*
 * Collects a training ring when the player leaves its trigger and moves the shared MissionInfo
 * count on. Start sets the bobbing. OnTriggerExit then updates the count, picks the next step of
 * the course, shows the praise and switches the ring off last. The two free functions take all
 * they need from their argument or from MissionInfo, so they work without a Ring.
 */
#include "game/mission/Ring.h"

#include "engine/core/Describe.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "game/mission/MissionInfo.h"

namespace game {

void Ring::Describe(engine::TypeInfo<Ring>& t) { t.Field("Collected", &Ring::Collected); }

void BobSecondChild(engine::Transform& transform) {
    engine::Transform* marker = transform.GetChild(1);
    auto* bob = marker ? marker->GetComponent<engine::TweenPosition>() : nullptr;
    if (!bob) return;
    bob->From = engine::Vector3(0.0f, 4.5f, 0.0f);
    bob->To = engine::Vector3(0.0f, 5.5f, 0.0f);
}

void ShowPraise() {
    MissionInfo* mission = MissionInfo::instance.get();
    if (!mission || !mission->Collectiontext) return;
    engine::Text& line = *mission->Collectiontext;
    // With no responses the line keeps its present text but is still shown and its tween replayed.
    if (!mission->CollectionResponse.empty()) {
        // The pick is used as an index, so the upper bound has to be exclusive: three responses
        // allow 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(mission->CollectionResponse.size()));
        line.Content = mission->CollectionResponse[static_cast<std::size_t>(pick)];
    }
    line.gameObject()->SetActive(true);
    if (auto* tween = line.GetComponent<engine::TweenColor>()) tween->ResetAndPlay();
}

void Ring::Start() { BobSecondChild(*transform()); }

void Ring::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject()->tag() != "Player") return;
    MissionInfo* mission = MissionInfo::instance.get();
    // Collected makes a second exit harmless. Without a mission the ring stays active and
    // uncollected.
    if (!mission || Collected) return;
    engine::Debug::Log("Ring");
    ++mission->CollectedRings;
    Collected = true;
    // The count already includes this ring: with a total of 5, the fifth ring compares 5 to 5 and
    // finishes the course.
    if (mission->CollectedRings == mission->TotalRingCount) {
        mission->TrainingOneFinish();
    } else {
        mission->EnableNextRing();
    }
    ShowPraise();
    gameObject()->SetActive(false);
}

}  // namespace game

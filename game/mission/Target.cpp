/*
 * Handles a target's hits, its on-screen health bar and its destruction. Bullets entering the
 * trigger lower hp and drain the shared bar in MissionInfo until a hit finds hp at zero, which
 * leads to Destroyed. That counts the target, advances the course according to the current
 * mission, plays the effects and deactivates the object. Update moves only the bar's frame, and
 * OnTriggerEnter alone changes the fill.
 */
#include "game/mission/Target.h"

#include "engine/core/Describe.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/services/device/Handheld.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PrefKeys.h"
#include "game/mission/Ring.h"
#include "game/ui/SoundManager.h"

namespace game {

void Target::Describe(engine::TypeInfo<Target>& t) {
    t.Field("hp", &Target::hp);
    t.Field("IsDestroyed", &Target::IsDestroyed);
    t.Field("Effect", &Target::Effect);
}

void Target::Start() {
    // Overwrites whatever hp was set through the described field, so a target starts with 10.
    hp = 10;
    BobSecondChild(*transform());
}

void Target::Update() {
    MissionInfo* mission = MissionInfo::instance.get();
    if (!mission || !mission->TargetHp || !mission->CurrentCamera) return;
    // The bar's parent is moved, not the bar itself, so whatever else sits in the frame travels
    // along.
    engine::Transform* frame = mission->TargetHp->transform()->parent();
    auto* camera = mission->CurrentCamera->GetComponent<engine::Camera>();
    auto* rect = frame ? frame->GetComponent<engine::RectTransform>() : nullptr;
    if (!camera || !rect) return;
    // The point lies 5 units along each world axis from the target, which keeps the frame off its
    // centre. Only x and y of the projected point are used.
    const engine::Vector3 point =
        camera->WorldToScreenPoint(transform()->position() + engine::Vector3(5.0f, 5.0f, 5.0f));
    rect->SetScreenPosition(engine::Vector2(point.x, point.y));
}

void Target::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Bullet") || IsDestroyed) return;
    MissionInfo* mission = MissionInfo::instance.get();
    // Hits one to ten take hp from 10 to 0 and drain 10 x 0.1, one full bar. The next hit finds hp
    // at 0 and falls through to Destroyed.
    if (hp >= 1) {
        --hp;
        if (mission && mission->TargetHp) mission->TargetHp->FillAmount -= kHitDrain;
        return;
    }
    Destroyed();
}

void Target::Destroyed() {
    // Set first, because OnTriggerEnter ignores further bullets once this is true.
    IsDestroyed = true;
    MissionInfo* mission = MissionInfo::instance.get();
    if (mission) {
        ++mission->DestroyedTargets;
        // Compared after the increment, so this target is included. In missions other than the two
        // below it is counted, but nothing is advanced.
        const bool last = mission->DestroyedTargets == mission->TotalTargetCount;
        if (mission->mission == MissionInfo::Mission::TrainingThree) {
            last ? mission->TrainingThreeFinish() : mission->EnableNextTarget();
        } else if (mission->mission == MissionInfo::Mission::TrainingFour) {
            last ? mission->TrainingFourFinish() : mission->EnableNextTargetWithTimer();
        }
    }
    ShowPraise();

    engine::Transform* spot = transform()->GetChild(0);
    // Without a first child the effect appears at the target's own position.
    if (Effect) Instantiate(Effect.get(), (spot ? spot : transform())->position(), transform()->rotation());
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShot(sound->TargetDestroy);
    // A stored 0 means vibration is on; other values turn it off.
    if (engine::PlayerPrefs::GetInt(PrefKeys::Vibrate) == 0) engine::Handheld::Vibrate();
    gameObject()->SetActive(false);
}

}  // namespace game

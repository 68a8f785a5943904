#include "game/flight/AILook.h"

#include "engine/core/Describe.h"
#include "game/flight/WeaponController.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;

namespace {

constexpr float kFarthest = 2147483647.0f;  // the largest 32-bit integer, as the first comparison

}  // namespace

void AILook::Describe(engine::TypeInfo<AILook>& t) {
    t.Field("TargetTag", &AILook::TargetTag);
    t.Field("indexWeapon", &AILook::indexWeapon);
    t.Field("target", &AILook::target);
    t.Field("weapon", &AILook::weapon);
    t.Field("timeAIattack", &AILook::timeAIattack);
}

void AILook::Start() { weapon = GetComponent<WeaponController>(); }

void AILook::Update() {
    const float now = Time::time();
    // An object being destroyed is no target: it goes at the end of the frame.
    if (target && target->IsDestroyPending()) target = nullptr;
    if (!target) PickTarget(now);
    if (!target) return;

    engine::Transform* self = transform();
    const Vector3 toTarget = target->transform()->position() - self->position();
    self->SetRotation(
        Quaternion::Lerp(self->rotation(), Quaternion::LookRotation(toTarget), Time::deltaTime() * kTurnRate));
    if (Vector3::Dot(self->forward(), toTarget.normalized()) > kFireCosine && weapon) weapon->LaunchWeapon(indexWeapon);
    if (now > timeAIattack + kRetargetSeconds) target = nullptr;
}

// The nearest of each tag in turn, so the last tag that has any objects wins.
void AILook::PickTarget(float now) {
    const Vector3 position = transform()->position();
    for (const std::string& tag : TargetTag) {
        GameObject::FindGameObjectsWithTag(tag, found_);
        float nearest = kFarthest;
        for (GameObject* object : found_) {
            if (object->IsDestroyPending()) continue;
            const float distance = Vector3::Distance(position, object->transform()->position());
            if (distance >= nearest) continue;
            nearest = distance;
            target = object;
            if (weapon) indexWeapon = engine::Random::Range(0, static_cast<int>(weapon->WeaponLists.size()));
            timeAIattack = now;
        }
    }
}

}  // namespace game

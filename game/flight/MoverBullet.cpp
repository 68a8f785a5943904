/*
 * Moves a bullet in physics steps: without RigidbodyProjectile its velocity is rewritten along its
 * nose each step, and with it the body flies freely while the nose follows.
 */
#include "game/flight/MoverBullet.h"

#include "engine/physics/Rigidbody.h"
#include "game/flight/WeaponBaseDescribe.h"

namespace game {

void MoverBullet::Describe(engine::TypeInfo<MoverBullet>& t) {
    DescribeBase(t);
    t.Field("Lifetime", &MoverBullet::Lifetime)
        .Field("Speed", &MoverBullet::Speed)
        .Field("SpeedMax", &MoverBullet::SpeedMax)
        .Field("SpeedMult", &MoverBullet::SpeedMult);
}

void MoverBullet::Start() { Destroy(gameObject(), static_cast<float>(Lifetime)); }

void MoverBullet::FixedUpdate() {
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        if (!RigidbodyProjectile) {
            // A body at rest has no direction to face, so in the other branch a zero velocity
            // leaves the rotation alone.
            body->SetVelocity(transform()->forward() * Speed);
        } else if (const engine::Vector3 velocity = body->velocity(); velocity != engine::Vector3::zero) {
            transform()->SetForward(velocity);
        }
    }
    // The test comes before the addition, so Speed may end up to one step's gain above SpeedMax.
    if (Speed < SpeedMax) Speed += SpeedMult * engine::Time::fixedDeltaTime();
}

}  // namespace game

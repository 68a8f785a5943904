/*
 * Plays a sound and gives one radial push, both in Start, so the blast happens once when the
 * component starts. The overlap query finds colliders, and the push goes to the bodies they are
 * attached to; no damage message is sent.
 */
#include "game/flight/Explosion.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/Describe.h"
#include "engine/core/Scratch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/PlayRandomClipAt.h"

namespace game {

void Explosion::Describe(engine::TypeInfo<Explosion>& t) {
    t.Field("Force", &Explosion::Force).Field("Radius", &Explosion::Radius).Field("Sounds", &Explosion::Sounds);
}

void Explosion::Start() {
    const engine::Vector3 centre = transform()->position();
    PlayRandomClipAt(Sounds, centre);
    const float radius = static_cast<float>(Radius);
    engine::Scratch<engine::Collider*> inRange;
    engine::Physics::OverlapSphere(centre, radius, *inRange);
    for (engine::Collider* collider : *inRange) {
        // Scenery with a collider but no rigidbody is passed over.
        if (engine::Rigidbody* body = collider->attachedRigidbody()) {
            body->AddExplosionForce(static_cast<float>(Force), centre, radius, 3.0f);
        }
    }
}

}  // namespace game

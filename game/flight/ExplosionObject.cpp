/*
 * Plays a sound and then throws out Num copies of Prefab, all in Start, giving each its own
 * offset, size, push and timed removal. Without a Prefab the sound is all that happens.
 */
#include "game/flight/ExplosionObject.h"

#include "engine/audio/ClipLoader.h"
#include "engine/core/Describe.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/PlayRandomClipAt.h"

namespace game {

using engine::Random;
using engine::Vector3;

void ExplosionObject::Describe(engine::TypeInfo<ExplosionObject>& t) {
    t.Field("Force", &ExplosionObject::Force)
        .Field("Prefab", &ExplosionObject::Prefab)
        .Field("Num", &ExplosionObject::Num)
        .Field("Scale", &ExplosionObject::Scale)
        .Field("Sounds", &ExplosionObject::Sounds)
        .Field("LifeTimeObject", &ExplosionObject::LifeTimeObject)
        .Field("RandomScale", &ExplosionObject::RandomScale);
}

void ExplosionObject::Start() {
    const Vector3 centre = transform()->position();
    PlayRandomClipAt(Sounds, centre);
    if (!Prefab) return;
    for (int i = 0; i < Num; ++i) {
        // Whole numbers divided by ten give offsets in tenths of a unit: a draw of 15 becomes 1.5.
        // The vertical range reaches farther up than down.
        const Vector3 offset =
            Vector3(static_cast<float>(Random::Range(-10, 10)), static_cast<float>(Random::Range(-10, 20)),
                    static_cast<float>(Random::Range(-10, 10))) /
            10.0f;
        engine::GameObject* piece = Instantiate(Prefab.get(), centre + offset, transform()->rotation());
        Destroy(piece, LifeTimeObject);
        const int scale = RandomScale ? Random::Range(1, Scale) : Scale;
        // A scale of zero or less leaves the piece at the prefab's own size.
        if (scale > 0) piece->transform()->SetLocalScale(Vector3::one * static_cast<float>(scale));
        if (auto* body = piece->GetComponent<engine::Rigidbody>()) {
            // Each axis is drawn between minus and plus its Force component, so a zero component
            // gives no push along it.
            body->AddForce(Vector3(Random::Range(-Force.x, Force.x), Random::Range(-Force.y, Force.y),
                                   Random::Range(-Force.z, Force.z)));
        }
    }
}

}  // namespace game

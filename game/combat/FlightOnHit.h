#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"
#include "engine/net/NetworkView.h"

namespace game {

class DamageManager;

// Turns an aircraft's contacts into damage: crashes into scenery by tag, the flight area's
// countdown and its per-frame penalty once it has run out, and fuel pickups.
class FlightOnHit final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<FlightOnHit>& t);

    engine::SmallVector<std::string, 2> Tag{"Scene"};  // tags whose collision damages; built without the heap
    std::string AirportTag = "Airport";                // never damages, even when also in Tag
    int Damage = 100;                                  // per crash, and per frame once the countdown has run out
    std::vector<std::shared_ptr<engine::AudioClip>> SoundOnHit;

    // Callbacks
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Operations
    void Hit();     // one local hit
    void MP_Hit();  // one networked hit: "RPC_Hit" to all peers

    // Queries
    float timerOutOfBound() const { return timer_OutofBound; }
    bool isOutOfBound() const { return outOfBound; }

private:
    void RPC_Hit();              // receiver of "RPC_Hit"; the owning peer only
    bool IsForeignCopy() const;  // networked, and owned by another peer
    bool Damages(const std::string& tag) const;
    void PlayHitSound() const;

    engine::Ref<DamageManager> DM;
    engine::Ref<engine::NetworkView> view;
    float timer_OutofBound = 15.0f;  // seconds of scaled time
    bool outOfBound = false;
};

}  // namespace game

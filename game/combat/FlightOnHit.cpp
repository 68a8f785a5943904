/*
 * Turns an aircraft's collisions and trigger contacts into damage packages, refuelling and the
 * out-of-area countdown. A damaging collision goes to Hit, which messages its own object, or in
 * multiplayer to MP_Hit, which reaches the DamageManager through RPC_Hit on the owning peer.
 * Leaving the "Bound" trigger sets outOfBound; Update then runs the timer down and afterwards
 * calls Hit each frame, until re-entry resets both. Start has to run first, because the ownership
 * checks and the networked path rest on the view and DM it looks up.
 */
#include "game/combat/FlightOnHit.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/Describe.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DamagePackage.h"
#include "game/mission/MissionInfo.h"

namespace game {

using engine::Debug;

namespace {

constexpr float kOutOfBoundSeconds = 15.0f;

bool InMultiplayer() {
    const MissionInfo* mission = MissionInfo::instance.get();
    return mission && mission->mission == MissionInfo::Mission::Multiplayer;
}

}  // namespace

void FlightOnHit::Describe(engine::TypeInfo<FlightOnHit>& t) {
    t.Field("Tag", &FlightOnHit::Tag)
        .Field("AirportTag", &FlightOnHit::AirportTag)
        .Field("Damage", &FlightOnHit::Damage)
        .Field("SoundOnHit", &FlightOnHit::SoundOnHit);
    t.Method("Hit", &FlightOnHit::Hit).Method("MP_Hit", &FlightOnHit::MP_Hit).Method("RPC_Hit", &FlightOnHit::RPC_Hit);
}

void FlightOnHit::Start() {
    DM = GetComponent<DamageManager>();
    view = GetComponent<engine::NetworkView>();
    if (!MissionInfo::instance) {
        Debug::LogWarning("FlightOnHit on '", name(),
                          "': no MissionInfo in the level; crashes count as local and the "
                          "flight area shows no warning");
    }
}

bool FlightOnHit::Damages(const std::string& tag) const {
    return tag != AirportTag && std::find(Tag.begin(), Tag.end(), tag) != Tag.end();
}

bool FlightOnHit::IsForeignCopy() const {
    // With no NetworkView the answer is false, so a purely local aircraft handles its own
    // contacts.
    const engine::NetworkView* network = view;
    return network && !network->isMine();
}

void FlightOnHit::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !Damages(collision.gameObject->tag())) return;
    // Each peer's copy may touch the ground; only the owner's own crash counts, once.
    if (IsForeignCopy()) return;
    if (InMultiplayer()) {
        MP_Hit();
    } else {
        Hit();
    }
}

void FlightOnHit::PlayHitSound() const {
    // With no clips there is no valid index to draw below.
    if (SoundOnHit.empty()) return;
    const auto& clip =
        SoundOnHit[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(SoundOnHit.size())))];
    engine::AudioSource::PlayClipAtPoint(clip, transform()->position());
}

void FlightOnHit::Hit() {
    PlayHitSound();
    // The aircraft is its own killer: a crash or the boundary scores for nobody.
    static const engine::Name applyDamage("ApplyDamage");
    gameObject()->SendMessage(applyDamage, DamagePackage{Damage, gameObject()});
    Debug::Log("Dead ", name());
}

void FlightOnHit::MP_Hit() {
    if (!view) {
        Debug::LogWarning("FlightOnHit on '", name(), "': no NetworkView, so the networked hit is dropped");
        return;
    }
    view->RPC("RPC_Hit", engine::RpcTarget::All);
}

void FlightOnHit::RPC_Hit() {
    // The call reaches all peers; this check leaves sound and damage to the owner, so one crash is
    // not applied once per peer.
    if (!view || !view->isMine()) return;
    Debug::Log("RPC Hit ", name());
    PlayHitSound();
    if (!DM) {
        Debug::LogWarning("FlightOnHit on '", name(), "': no DamageManager to take the networked hit");
        return;
    }
    // This sends a second call to all peers, and DamageManager again lets only the owner's copy
    // apply it.
    DM->MP_ApplyDamage(DamagePackage{Damage, gameObject()});
}

void FlightOnHit::OnTriggerExit(engine::Collider& other) {
    // The flight area is the owner's rule: a copy seen leaving it is no concern of this peer.
    if (!other.CompareTag("Bound") || outOfBound || IsForeignCopy()) return;
    Debug::Log("Out of Bound");
    // The countdown keeps what is left; only coming back in resets it.
    outOfBound = true;
}

void FlightOnHit::OnTriggerEnter(engine::Collider& other) {
    if (IsForeignCopy()) return;  // the flight area and the fuel rings are the owner's
    MissionInfo* mission = MissionInfo::instance.get();
    // Entering while not marked as outside changes nothing. After 4 seconds outside, the timer
    // goes from about 11 back to 15.
    if (other.CompareTag("Bound") && outOfBound) {
        timer_OutofBound = kOutOfBoundSeconds;
        outOfBound = false;
        if (mission) {
            if (mission->OutOfBoundIndicator) mission->OutOfBoundIndicator->SetActive(false);
            if (mission->OutOfBoundTimer) mission->OutOfBoundTimer->gameObject()->SetActive(false);
        }
    }
    if (other.CompareTag("Fuel")) {
        if (mission) {
            mission->ResetFuel();
        } else {
            Debug::LogWarning("FlightOnHit on '", name(), "': no MissionInfo to refuel");
        }
        // The pickup is used up even when there was no mission to refuel.
        other.gameObject()->SetActive(false);
    }
}

void FlightOnHit::Update() {
    if (!outOfBound || IsForeignCopy()) return;
    // The frame that crosses zero still counts as countdown: 0.01 left minus a 0.016 step gives
    // -0.006, and the first Hit comes on the next update.
    if (timer_OutofBound > 0) {
        timer_OutofBound -= engine::Time::deltaTime();
        MissionInfo* mission = MissionInfo::instance.get();
        // Testing for an inactive indicator switches both displays on once rather than every
        // frame; the timer's object is activated only along with the indicator.
        if (mission && mission->OutOfBoundIndicator && !mission->OutOfBoundIndicator->activeInHierarchy()) {
            mission->OutOfBoundIndicator->SetActive(true);
            if (mission->OutOfBoundTimer) mission->OutOfBoundTimer->gameObject()->SetActive(true);
        }
        // Written into the same strings each frame: no allocation once they have grown.
        char digits[16];
        if (mission && mission->OutOfBoundTimer) {
            // Toward zero, so the last second shows 0; saturating, so no tuning of the timer overflows the count.
            const int shown = timer_OutofBound < 0 ? engine::Mathf::CeilToInt(timer_OutofBound)
                                                   : engine::Mathf::FloorToInt(timer_OutofBound);
            // 14.98 shows as 14, and both 0.4 and -0.006 show as 0. The longest int takes 11
            // characters, so 16 are enough.
            const auto end = std::to_chars(digits, digits + sizeof digits, shown).ptr;
            mission->OutOfBoundTimer->Content.assign(digits, end);
        }
        char line[32] = "Timer : ";
        // The prefix is 8 characters long, so the number starts at offset 8, over the terminator.
        // The view below takes its length from end, since to_chars adds no terminator.
        const auto end = std::to_chars(line + 8, line + sizeof line, timer_OutofBound).ptr;
        Debug::Log(std::string_view(line, static_cast<std::size_t>(end - line)));
    } else {
        // The timer stays at or below zero, so this repeats every frame until the aircraft
        // re-enters or is removed; DamageManager ignores packages that arrive after the killing
        // one.
        Hit();
    }
}

}  // namespace game

#include "game/combat/DamageManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/Describe.h"
#include "engine/net/NetworkSession.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PrefKeys.h"

namespace game {

using engine::Debug;
using engine::GameObject;

namespace {

void SwitchOnFirstChild(GameObject& object) {
    const auto& children = object.transform()->children();
    if (children.empty()) {
        Debug::LogWarning("DamageManager on '", object.name(), "': no child to show as the destroyed state");
        return;
    }
    children.front()->gameObject()->SetActive(true);
}

}  // namespace

void DamageManager::Describe(engine::TypeInfo<DamageManager>& t) {
    t.Field("HitSound", &DamageManager::HitSound)
        .Field("Effect", &DamageManager::Effect)
        .Field("HP", &DamageManager::HP)
        .Field("OnFireParticle", &DamageManager::OnFireParticle)
        .Field("BunkerGuns", &DamageManager::BunkerGuns)
        .Field("Arrow", &DamageManager::Arrow);
    t.Method("ApplyDamage", &DamageManager::ApplyDamage)
        .Method("MP_ApplyDamage", &DamageManager::MP_ApplyDamage)
        .Method("RPC_ApplyDamage", &DamageManager::RPC_ApplyDamage)
        .Method("RPC_Wreck", &DamageManager::RPC_Wreck)
        .Method("RPC_OnFire", &DamageManager::RPC_OnFire)
        .Method("Dead", &DamageManager::Dead);
}

void DamageManager::Start() {
    view = GetComponent<engine::NetworkView>();
    HPmax = HP;
    if (OnFireParticle) OnFireParticle->Stop();
}

void DamageManager::PlayHitSound() const {
    if (HitSound.empty() || engine::PlayerPrefs::GetInt(PrefKeys::Sound) != 0) return;
    const auto& clip = HitSound[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(HitSound.size())))];
    engine::AudioSource::PlayClipAtPoint(clip, transform()->position());
}

bool DamageManager::IsForeignCopy() const {
    const engine::NetworkView* network = view;
    return network && engine::NetworkSession::HasInstance() && !network->isMine();
}

void DamageManager::ApplyDamage(DamagePackage dm) {
    // A negative count is inert, and so is an object that has died: one left at exactly 0 dies once.
    if (HP < 0 || dead_) return;
    if (IsForeignCopy()) {
        // Another peer's aircraft keeps its count there: a shot that hits this copy goes to its owner.
        if (dm.Damage > 0) view->RPC("RPC_ApplyDamage", engine::RpcTarget::Others, dm);
        return;
    }
    PlayHitSound();
    HP -= dm.Damage;
    // Single precision and truncation, so HPmax 5 burns below 2 and HPmax 1 only below 0.
    if (OnFireParticle && HP < static_cast<int>(static_cast<float>(HPmax) * 0.5f)) {
        // The first flames of a networked aircraft show on the other peers' copies too.
        if (!OnFireParticle->isPlaying() && view && engine::NetworkSession::HasInstance())
            view->RPC("RPC_OnFire", engine::RpcTarget::Others);
        OnFireParticle->Play();
    }
    if (HP <= 0) {
        dead_ = true;
        // The message goes first: the kill is counted or the flight ended while the object is still here.
        static const engine::Name onDead("OnDead");
        gameObject()->SendMessage(onDead, dm.Owner.get());
        Dead();
    }
    Debug::Log(name(), " HP -> ", HP);
}

void DamageManager::MP_ApplyDamage(DamagePackage dm) {
    if (!view) {
        Debug::LogWarning("DamageManager on '", name(), "': no NetworkView, so the networked damage is dropped");
        return;
    }
    view->RPC("RPC_ApplyDamage", engine::RpcTarget::All, dm);
}

void DamageManager::RPC_ApplyDamage(DamagePackage dm) {
    // Every peer receives the call; only the owner's copy keeps the count.
    if (!view || !view->isMine()) return;
    ApplyDamage(dm);
}

void DamageManager::SpawnWreck() {
    if (!Effect) return;
    GameObject* wreck = Instantiate(Effect.get(), transform()->position(), transform()->rotation());
    auto* body = GetComponent<engine::Rigidbody>();
    auto* wreckBody = wreck ? wreck->GetComponent<engine::Rigidbody>() : nullptr;
    if (body && wreckBody) {
        wreckBody->SetVelocity(body->velocity());
        const engine::Vector3 spin = engine::Random::rotationUniform().eulerAngles();
        wreckBody->AddTorque(spin * static_cast<float>(engine::Random::Range(100, 2000)));
    }
}

void DamageManager::RPC_OnFire() {
    if (IsForeignCopy() && OnFireParticle) OnFireParticle->Play();
}

void DamageManager::RPC_Wreck() {
    // A copy of an aircraft that died on its owner's peer: its wreck falls here too; the copy goes
    // with the owner's removal that follows.
    if (IsForeignCopy()) SpawnWreck();
}

void DamageManager::Dead() {
    GameObject* self = gameObject();
    if (engine::NetworkView* network = view; network && network->isMine() && engine::NetworkSession::HasInstance()) {
        // The owner's death ends the aircraft on every peer: the others see its wreck, then it goes.
        network->RPC("RPC_Wreck", engine::RpcTarget::Others);
        SpawnWreck();
        engine::NetworkSession::Instance().Destroy(*self);
        return;
    }
    SpawnWreck();

    MissionInfo* mission = MissionInfo::instance.get();
    if (!mission)
        Debug::LogWarning("DamageManager on '", name(), "': no MissionInfo in the level; the object is removed");
    if (!mission || mission->mission != MissionInfo::Mission::Invasion) {
        if (self->name() == "Carrier") {
            SwitchOnFirstChild(*self);
        } else {
            Destroy(self);
        }
        return;
    }

    if (self->name() == "Bunker") {
        if (!Arrow) Debug::LogWarning("DamageManager on 'Bunker': no Arrow set; the bunker is removed uncounted");
        if (Arrow && Arrow->activeInHierarchy()) {
            Debug::Log("BunkerDestroyCount++");
            SwitchOnFirstChild(*self);
            for (const auto& gun : BunkerGuns) {
                if (gun) gun->SetActive(false);
            }
            // Switching the arrow off is what makes a bunker count once.
            Arrow->SetActive(false);
            ++mission->BunkerDestoryCount;
            return;
        }
    }
    Destroy(self);
}

}  // namespace game

/*
 * Plays interface sounds on one shared source, as the single claimed manager of the scene. Awake
 * claims the place and OnDestroy gives it up; ClickSounds and TypeWriter fetch the holder through
 * Instance and test it for null before use.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/ClipLoader.h"
#include "engine/core/Describe.h"
#include "engine/core/SingleInstance.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/mission/PrefKeys.h"

namespace game {

void SoundManager::Describe(engine::TypeInfo<SoundManager>& t) {
    t.Field("OneShotSource", &SoundManager::OneShotSource);
    t.Field("KeyPress", &SoundManager::KeyPress);
    t.Field("TargetDestroy", &SoundManager::TargetDestroy);
}

SoundManager* SoundManager::Instance() { return engine::SingleInstance<SoundManager>::Get(); }

void SoundManager::Awake() {
    if (!engine::SingleInstance<SoundManager>::Claim(*this)) {
        engine::Debug::LogWarning("SoundManager on '", name(), "': the scene already has one; this object is removed");
    }
}

void SoundManager::OnDestroy() { engine::SingleInstance<SoundManager>::Release(*this); }

void SoundManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    // Read afresh on each call, so a changed setting takes effect with the next sound.
    if (engine::PlayerPrefs::GetInt(PrefKeys::Sound) != 0) return;
    if (!clip || !OneShotSource) return;
    OneShotSource->PlayOneShot(clip);
}

}  // namespace game

#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

namespace game {

// The scene's interface sounds (typing clicks, a destroyed target) on one source, played only
// while the player has sound on. One per scene: a second one removes its own object.
class SoundManager final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<SoundManager>& t);
    static SoundManager* Instance();

    engine::Ref<engine::AudioSource> OneShotSource;
    std::vector<std::shared_ptr<engine::AudioClip>> KeyPress;
    std::shared_ptr<engine::AudioClip> TargetDestroy;

    // Callbacks
    void Awake() override;
    void OnDestroy() override;

    // Plays the clip once on OneShotSource while the stored "Sound" reads 0; a null clip plays nothing.
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace game

#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/math/Vector3.h"

namespace game {

// One clip picked at random, played where the effect happens and outliving it.
inline void PlayRandomClipAt(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                             const engine::Vector3& position) {
    if (clips.empty()) return;
    const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())));
    if (clips[pick]) engine::AudioSource::PlayClipAtPoint(clips[pick], position);
}

}  // namespace game

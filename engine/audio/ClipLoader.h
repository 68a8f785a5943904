#pragma once

#include <memory>

#include "engine/assets/ResourceCache.h"
#include "engine/assets/ResourceField.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// Sounds under the content folders ("sounds/gun.wav"); a missing or unusable file is a silent clip,
// whose voice ends at once.
template <>
struct ResourceLoader<AudioClip> {
    static constexpr const char* kKind = "Sound";
    static constexpr const char* kStandIn = "using a silent clip";
    static constexpr const char* kFieldType = "a sound file under content/ or null";
    static std::shared_ptr<AudioClip> Load(const ResourceFile& file);
    static std::shared_ptr<AudioClip> StandIn();
};

}  // namespace engine

/*
 * Loads the resource cache's sounds through AudioClip::FromWavFile and offers one shared silent
 * clip, made at first use, as the fallback.
 */
#include "engine/audio/ClipLoader.h"

namespace engine {

std::shared_ptr<AudioClip> ResourceLoader<AudioClip>::Load(const ResourceFile& file) {
    return AudioClip::FromWavFile(file.path, std::string(file.name));
}

std::shared_ptr<AudioClip> ResourceLoader<AudioClip>::StandIn() {
    static const std::shared_ptr<AudioClip> silent = AudioClip::Silent("silent");
    return silent;
}

}  // namespace engine

/*
 * Hands out clips by name from a map that is filled at the first request for each name.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/assets/ContentPaths.h"
#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<AudioClip> ClipLibrary::Get(std::string_view name) {
    // Held during the file read as well, so two threads asking for one name share one read and one
    // clip; requests for other names wait meanwhile.
    std::lock_guard lock(mutex_);
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    std::shared_ptr<AudioClip> clip;
    if (!ContentPaths::IsSafeName(name)) {
        // Names never reach outside content/.
        Debug::LogWarning("Audio: '", name, "' is not a valid sound name; using a silent clip");
        clip = AudioClip::Silent(std::string(name));
    } else {
        clip = AudioClip::FromWavFile(FileOf(name), std::string(name));
    }
    clips_.emplace(std::string(name), clip);
    return clip;
}

}  // namespace engine

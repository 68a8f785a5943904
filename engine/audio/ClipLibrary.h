#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/assets/ContentPaths.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// The clips of a content folder by name, each read once: "sounds/gun" is content/sounds/gun.wav
// (or the generated content's sounds/gun.wav when content/ has none).
// A bad name, a missing or an unusable file logs one line and gives a silent clip, kept like any other.
class ClipLibrary {
public:
    explicit ClipLibrary(ContentPaths paths) : paths_(std::move(paths)) {}

    std::shared_ptr<AudioClip> Get(std::string_view name);  // safe from any thread
    std::filesystem::path FileOf(std::string_view name) const { return paths_.Find(std::string(name) + ".wav"); }

private:
    ContentPaths paths_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace engine

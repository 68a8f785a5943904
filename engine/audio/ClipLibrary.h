#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// The clips of a content folder by name, each read once: "sounds/gun" is content/sounds/gun.wav.
// A bad name, a missing or an unusable file logs one line and gives a silent clip, kept like any other.
class ClipLibrary {
public:
    explicit ClipLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

    std::shared_ptr<AudioClip> Get(std::string_view name);  // safe from any thread
    std::filesystem::path FileOf(std::string_view name) const { return root_ / (std::string(name) + ".wav"); }

private:
    std::filesystem::path root_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace engine

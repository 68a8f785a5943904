#include "engine/assets/ResourceCache.h"

#include <atomic>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/SystemInstance.h"

namespace engine {
namespace {

std::atomic<ResourceCache*> current{nullptr};

}  // namespace

ResourceCache::ResourceCache(ContentPaths paths) : paths_(std::move(paths)) {}

ResourceCache::~ResourceCache() {
    ResourceCache* self = this;
    // Clears current only if it still points here, so another cache put in use since then stays.
    // On a mismatch the call overwrites self, hence the local copy.
    current.compare_exchange_strong(self, nullptr);
}

void ResourceCache::Use(ResourceCache* cache) { current.store(cache); }

ResourceCache& ResourceCache::Instance() { return RunningInstance(current.load(), "No ResourceCache is in use"); }

ResourceCache* ResourceCache::Running() { return current.load(); }

ResourceCache::Entry ResourceCache::Find(TypeId type, const Kind& kind, std::string_view name) {
    std::lock_guard lock(mutex_);
    auto& names = entries_[type];
    if (auto it = names.find(name); it != names.end()) return it->second;
    return names.emplace(std::string(name), Make(kind, name)).first->second;
}

ResourceCache::Entry ResourceCache::Make(const Kind& kind, std::string_view name) const {
    if (kind.builtin) {
        // Null means the name is no builtin, and the search goes on to files.
        if (Entry made = kind.builtin(name)) return made;
    }
    std::string why;
    const std::optional<std::filesystem::path> file = paths_.Locate(name, why);
    if (!file) {
        Debug::LogWarning(kind.name, " '", name, "' couldn't be loaded: ", why, "; ", kind.standIn);
        return kind.standInEntry();
    }
    return kind.load(ResourceFile{name, *file, paths_.Display(*file)});
}

void ResourceCache::NoCache(const Kind& kind, std::string_view name) {
    Debug::LogWarning(kind.name, " '", name, "' couldn't be loaded: no content folder is in use; ", kind.standIn);
}

std::size_t ResourceCache::size() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& [type, names] : entries_) count += names.size();
    return count;
}

void ResourceCache::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine

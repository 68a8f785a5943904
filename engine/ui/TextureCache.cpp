#include "engine/ui/TextureCache.h"

#include <mutex>
#include <unordered_map>

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

struct Cache {
    std::mutex mutex;  // scene files may be read off the main thread
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::filesystem::path TextureCache::Root() {
    return SceneManager::HasInstance() ? SceneManager::Instance().paths().root() : std::filesystem::path("content");
}

std::shared_ptr<Texture> TextureCache::Load(std::string_view name) {
    const bool safe = ContentPaths::IsSafeName(name);
    const bool running = SceneManager::HasInstance();
    // By folders and name, so two content folders (tests, mods) never share an image by name; the
    // file itself is looked for only on a miss.
    std::string key;
    if (safe) {
        key = Root().string();
        key += '\n';
        if (running) key += SceneManager::Instance().paths().generated().string();
        key += '\n';
    }
    key += name;
    Cache& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.textures.find(key); it != cache.textures.end()) return it->second;
    }
    const std::filesystem::path file =
        safe && running ? SceneManager::Instance().paths().Find(name) : Root() / name;
    // A missing file is remembered too: one log line per file, not one per use.
    std::shared_ptr<Texture> texture;
    if (safe) {
        texture = ImageFile::LoadTexture(file);
    } else {
        Debug::LogWarning("Texture '", name, "' is not a name under content/; drawing magenta instead");
        texture = Magenta();
    }
    std::lock_guard lock(cache.mutex);
    return cache.textures.emplace(key, std::move(texture)).first->second;
}

std::shared_ptr<Texture> TextureCache::Magenta() {
    static const std::shared_ptr<Texture> magenta = ImageFile::Magenta();
    return magenta;
}

void TextureCache::Clear() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.textures.clear();
}

}  // namespace engine

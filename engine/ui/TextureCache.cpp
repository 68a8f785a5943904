#include "engine/ui/TextureCache.h"

#include <stb_image.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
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

std::shared_ptr<Texture> Decode(const std::filesystem::path& file, const std::string& name) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) {
        Debug::Log("Texture '", name, "' couldn't be loaded from ", file.string(), ": ",
                   stbi_failure_reason() ? stbi_failure_reason() : "unknown error", "; drawing magenta instead");
        return TextureCache::Magenta();
    }
    auto texture = std::make_shared<Texture>(width, height);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = Color32(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]);
    }
    stbi_image_free(data);
    texture->SetPixels(std::move(pixels));
    texture->name = name;
    return texture;
}

}  // namespace

std::filesystem::path TextureCache::Root() {
    return SceneManager::HasInstance() ? SceneManager::Instance().paths().root() : std::filesystem::path("content");
}

std::shared_ptr<Texture> TextureCache::Load(std::string_view name) {
    Cache& cache = TheCache();
    const std::string key(name);
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.textures.find(key); it != cache.textures.end()) return it->second;
    }
    // A missing file is remembered too: one log line per name, not one per use.
    std::shared_ptr<Texture> texture;
    if (ContentPaths::IsSafeName(key)) {
        texture = Decode(Root() / key, key);
    } else {
        Debug::Log("Texture '", key, "' is not a name under content/; drawing magenta instead");
        texture = Magenta();
    }
    std::lock_guard lock(cache.mutex);
    return cache.textures.emplace(key, std::move(texture)).first->second;
}

std::shared_ptr<Texture> TextureCache::Magenta() {
    static const std::shared_ptr<Texture> magenta = [] {
        auto t = std::make_shared<Texture>(8, 8, Color32(255, 0, 255, 255));
        t->name = "missing";
        return t;
    }();
    return magenta;
}

void TextureCache::Clear() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.textures.clear();
}

}  // namespace engine

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

// Images from content/ ("textures/logo.png"; else from the generated content), decoded once per file (through ImageFile) and shared.
// A file that is missing or cannot be decoded gives one log line and a magenta stand-in.
class TextureCache {
public:
    static std::shared_ptr<Texture> Load(std::string_view name);
    // The folder names are resolved in: the scene manager's content folder, else the working folder.
    static std::filesystem::path Root();
    static std::shared_ptr<Texture> Magenta();
    static void Clear();  // drops the cache; textures in use live on with their users
};

}  // namespace engine

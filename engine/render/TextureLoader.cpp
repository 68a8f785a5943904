#include "engine/render/TextureLoader.h"

#include "engine/render/ImageFile.h"

namespace engine {

std::shared_ptr<Texture> ResourceLoader<Texture>::Load(const ResourceFile& file) {
    return ImageFile::LoadTexture(file.path);
}

std::shared_ptr<Texture> ResourceLoader<Texture>::StandIn() {
    static const std::shared_ptr<Texture> magenta = ImageFile::Magenta();
    return magenta;
}

}  // namespace engine

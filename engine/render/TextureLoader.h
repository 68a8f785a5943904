#pragma once

#include <memory>

#include "engine/assets/ResourceCache.h"
#include "engine/assets/ResourceField.h"
#include "engine/render/Texture.h"

namespace engine {

// Images under the content folders ("textures/logo.png"), decoded by ImageFile in any format stb_image
// reads; a missing or broken file is a magenta texture.
template <>
struct ResourceLoader<Texture> {
    static constexpr const char* kKind = "Texture";
    static constexpr const char* kStandIn = "drawing magenta instead";
    static constexpr const char* kFieldType = "an image file under content/ or null";
    static std::shared_ptr<Texture> Load(const ResourceFile& file);
    static std::shared_ptr<Texture> StandIn();
};

}  // namespace engine

#pragma once

#include <memory>

#include "engine/assets/Heightmap.h"
#include "engine/assets/ResourceCache.h"
#include "engine/assets/ResourceField.h"

namespace engine {

// Heightmaps under the content folders ("terrains/coast.pgm"); a missing or unusable file is no map,
// which terrains take as flat ground.
template <>
struct ResourceLoader<const Heightmap> {
    static constexpr const char* kKind = "Heightmap";
    static constexpr const char* kStandIn = "flat ground instead";
    static constexpr const char* kFieldType = "a heightmap file under content/ or null";
    static std::shared_ptr<const Heightmap> Load(const ResourceFile& file);
    static std::shared_ptr<const Heightmap> StandIn() { return nullptr; }
};

}  // namespace engine

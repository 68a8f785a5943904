/*
 * Decodes a heightmap for the resource cache; on failure it logs the reason and returns null, the
 * same value StandIn gives.
 */
#include "engine/assets/HeightmapLoader.h"

#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<const Heightmap> ResourceLoader<const Heightmap>::Load(const ResourceFile& file) {
    std::string why;
    std::shared_ptr<const Heightmap> map = Heightmap::FromPgmFile(file.path, std::string(file.name), why);
    if (!map) Debug::LogWarning(kKind, " '", file.name, "' couldn't be loaded: ", file.display, ": ", why, "; ", kStandIn);
    return map;
}

}  // namespace engine

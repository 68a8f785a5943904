#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/assets/ResourceCache.h"
#include "engine/assets/ResourceField.h"
#include "engine/render/Mesh.h"

namespace engine {

// Meshes by name: the procedural shapes ("box", "sphere", "cylinder", "cone", "wedge", "plane") and
// mesh files under the content folders ("meshes/aircraft/jet.json": {"parts": [...]}); a name that
// can't be made is a magenta box.
template <>
struct ResourceLoader<const Mesh> {
    static constexpr const char* kKind = "Mesh";
    static constexpr const char* kStandIn = "drawing a magenta box";
    static constexpr const char* kFieldType = "a shape or a mesh file under content/";
    static constexpr std::size_t kMaxParts = 4096;  // per mesh file: far above any jet, carrier or city block
    static std::shared_ptr<const Mesh> Builtin(std::string_view name);  // nullptr: not a shape
    static std::shared_ptr<const Mesh> Load(const ResourceFile& file);
    static std::shared_ptr<const Mesh> StandIn();
};

}  // namespace engine

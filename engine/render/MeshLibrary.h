#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshPart.h"

namespace engine {

// Composites of parts given inline, built once and cached by what they contain, so that equal part
// lists become one mesh. Named meshes (shapes and mesh files) come from the resource cache
// (MeshLoader.h). A part naming an unknown shape gives a magenta box and one log line per list.
class MeshLibrary {
public:
    std::shared_ptr<const Mesh> Composite(const std::vector<MeshPart>& parts);
    static const std::shared_ptr<const Mesh>& Missing();  // the magenta fallback

    // Merges parts into mesh; returns the first unknown shape name, or "" when all were known.
    static std::string BuildParts(const std::vector<MeshPart>& parts, Mesh& mesh);

private:
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> composites_;
    std::string keyScratch_;
};

}  // namespace engine

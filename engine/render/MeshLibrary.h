#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/ContentPaths.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPart.h"

namespace engine {

// Meshes by name, built once and shared: the procedural shapes ("box", "sphere", ...), mesh files
// (content/meshes/NAME.json, else the generated content's meshes/NAME.json; {"parts": [parts]}) and composites of parts
// given inline, cached by what they contain so that equal part lists become one mesh. A name that can't be made gives a
// magenta box and one log line.
class MeshLibrary {
public:
    static constexpr std::size_t kMaxParts = 4096;  // per mesh file: far above any jet, carrier or city block

    explicit MeshLibrary(ContentPaths paths);
    explicit MeshLibrary(std::filesystem::path contentRoot) : MeshLibrary(ContentPaths(std::move(contentRoot))) {}

    std::shared_ptr<const Mesh> Get(std::string_view name);
    std::shared_ptr<const Mesh> Composite(const std::vector<MeshPart>& parts);
    const std::shared_ptr<const Mesh>& Missing() const { return missing_; }  // the magenta fallback

    // Merges parts into mesh; returns the first unknown shape name, or "" when all were known.
    static std::string BuildParts(const std::vector<MeshPart>& parts, Mesh& mesh);

private:
    std::shared_ptr<const Mesh> Load(const std::string& name);

    ContentPaths paths_;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> byName_;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> composites_;
    std::shared_ptr<const Mesh> missing_;
    std::string keyScratch_;
};

}  // namespace engine

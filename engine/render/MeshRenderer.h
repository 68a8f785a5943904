#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshPart.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a named mesh from the resource cache ("box", "sphere", "cylinder", "cone", "wedge", "plane" or a
// mesh file, "meshes/aircraft/jet.json"),
// or, when parts are given, the composite of those coloured parts (jets, ships, bunkers, buildings).
// Scene fields: "mesh", "parts", "color".
class MeshRenderer final : public Renderer {
public:
    static void Describe(TypeInfo<MeshRenderer>& t);

    const Mesh* ResolveMesh(MeshLibrary& library) override;
    // Code that changes mesh or parts after the first draw calls this.
    void MarkMeshChanged() { resolved_.reset(); }
    // A mesh made in code; overrides mesh and parts until MarkMeshChanged.
    void SetMesh(std::shared_ptr<const Mesh> mesh) { resolved_ = std::move(mesh); }

    std::string mesh = "box";
    std::vector<MeshPart> parts;

private:
    std::shared_ptr<const Mesh> resolved_;
};

}  // namespace engine

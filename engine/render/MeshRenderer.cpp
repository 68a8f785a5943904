#include "engine/render/MeshRenderer.h"

#include "engine/core/Describe.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshLoader.h"

namespace engine {

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("parts", &MeshRenderer::parts);
    t.Field("color", &Renderer::color);
}

const Mesh* MeshRenderer::ResolveMesh(MeshLibrary& library) {
    if (!resolved_)
        resolved_ = parts.empty() ? ResourceCache::Get<const Mesh>(CacheName(mesh)) : library.Composite(parts);
    return resolved_.get();
}

// Older files name a mesh file without its folder and extension ("aircraft/jet").
std::string MeshRenderer::CacheName(const std::string& name) {
    if (MeshBuilder::IsShape(name) || name.ends_with(".json")) return name;
    return "meshes/" + name + ".json";
}

}  // namespace engine

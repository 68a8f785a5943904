/*
 * Describes the renderer's fields and settles which mesh it draws: ResolveMesh stores what it
 * finds, and later calls reuse that until MarkMeshChanged clears it or SetMesh replaces it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Describe.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshLoader.h"

namespace engine {

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("parts", &MeshRenderer::parts);
    t.Field("color", &Renderer::color);
}

const Mesh* MeshRenderer::ResolveMesh(MeshLibrary& library) {
    if (!resolved_) resolved_ = parts.empty() ? ResourceCache::Get<const Mesh>(mesh) : library.Composite(parts);
    return resolved_.get();
}

}  // namespace engine

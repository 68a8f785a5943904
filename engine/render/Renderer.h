#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Listed.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;
class MeshLibrary;

// Something drawn with the lit flat-shaded material: a mesh placed by its object's transform and
// tinted by color. Renderers that share a mesh are drawn together in one instanced draw.
class Renderer : public Behaviour, public Listed<Renderer> {
public:
    // What a renderer drawn in pieces is told of the view.
    struct PieceView {
        Vector3 eye;               // in the world
        float pixelsPerMetre = 0;  // on screen, across something a metre from the eye and square to the view
    };

    // Callbacks
    void OnEnable() override;
    void OnDisable() override;

    // For the render system: the mesh to draw now, made or looked up on first use.
    virtual const Mesh* ResolveMesh(MeshLibrary& library) = 0;
    // Renderers drawn in pieces, each culled on its own (ground in chunks, each at a detail for how
    // large it shows), put the meshes for the view in out and say true; the others are drawn as
    // ResolveMesh.
    virtual bool ResolvePieces(const PieceView& /*view*/, std::vector<const Mesh*>& /*out*/) { return false; }

    Color color = Color::white;  // multiplies the mesh's own colours
};

}  // namespace engine

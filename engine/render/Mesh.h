#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A vertex of the flat-shaded look: a face takes its normal and colour from its last vertex, so faces
// may share corners. The colour's alpha is not transparency but emission: 0 is lit by the light, 255
// glows at full strength (lit windows, lamps).
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Color32 color;
};

// Triangles in memory. The renderer uploads a mesh on first use and again after each change
// (revision grows); several renderers may share one mesh, which is what makes them one draw.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Operations
    void Clear();
    void RecalculateBounds();
    // The sphere about the middle of their box that holds vertices [first, end): its radius, and its
    // centre in centre (zero and the origin for none).
    static float BoundingSphere(const std::vector<MeshVertex>& vertices, std::size_t first, Vector3& centre);
    // Welds corners that faces share, as few vertices as keep each face's last vertex its own look
    // (normal and colour): a box of separate faces comes to 8 to 14 vertices instead of 36. Faces keep
    // their winding and order.
    void ShareCorners();
    void MarkChanged() { ++revision_; }
    void CopyBounds(const Mesh& from) {
        boundsCentre_ = from.boundsCentre_;
        boundsRadius_ = from.boundsRadius_;
    }

    // Queries
    std::uint64_t id() const { return id_; }  // unique for the run, never reused
    std::uint64_t revision() const { return revision_; }
    const Vector3& boundsCentre() const { return boundsCentre_; }
    float boundsRadius() const { return boundsRadius_; }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // The mesh to draw when its bounding sphere shows this many pixels in radius: far when it has one
    // and the sphere is smaller than farBelowPixels.
    const Mesh& ForScreenRadius(float pixels) const { return far && pixels < farBelowPixels ? *far : *this; }
    // A curve showing under this many pixels in radius hides that the far version has fewer facets.
    static constexpr float kFarBelowPixels = 12;

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // front faces wind clockwise as seen from outside
    std::string name;
    // Ground: the size of its cells along x and z in the mesh's space, whose faint checker (each cell
    // split along its diagonal) the ground's shader draws by the pixel, whatever the faces' detail.
    // Zero for every other mesh.
    Vector2 groundCell;
    // The same shape with fewer segments on its curves and this mesh's bounds; null for meshes
    // without curves (boxes lose nothing far away).
    std::shared_ptr<const Mesh> far;
    // The screen radius of the whole mesh under which its largest curved part shows under
    // kFarBelowPixels: that for a lone curve, more where the curves are small parts of the mesh.
    float farBelowPixels = kFarBelowPixels;

private:
    std::uint64_t id_;
    std::uint64_t revision_ = 1;
    Vector3 boundsCentre_;
    float boundsRadius_ = 0;
};

}  // namespace engine

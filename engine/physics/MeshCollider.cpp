/*
 * Turns indexed triangles into a Bullet triangle mesh shape that owns its data. The input is
 * checked and scaled into a flat list of corners first; a shape is made only if no problem was
 * found, otherwise the caller gets the problem's text.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <sstream>

#include "engine/core/Describe.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/TriggerFlagField.h"

namespace engine {
namespace {

// A base rather than a member, because bases are built in order: the mesh must exist before the
// Bullet shape's constructor reads it.
struct TriangleStore {
    btTriangleMesh mesh;
};

// Bullet reads the triangles where they lie, so the shape keeps them.
class OwnedMeshShape final : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(const std::vector<btVector3>& corners)
        : btBvhTriangleMeshShape(Fill(mesh, corners), true) {}

private:
    static btTriangleMesh* Fill(btTriangleMesh& mesh, const std::vector<btVector3>& corners) {
        // Corners left over after the last full triple are dropped: seven corners make two
        // triangles.
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
            mesh.addTriangle(corners[i], corners[i + 1], corners[i + 2]);
        return &mesh;
    }
};

}  // namespace

void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
}

ColliderShape MeshCollider::BuildShape(const Vector3& scale) const {
    ColliderShape out;
    std::ostringstream problem;
    // Seven indices fail here, since the last triangle would lack two corners.
    if (triangles.empty() || triangles.size() % 3 != 0) {
        // Negative scales pass; zero is refused because it would flatten the mesh.
        problem << "has no triangles (" << triangles.size() << " indices; three per triangle)";
    } else if (!bullet::IsFinite(scale) || scale.x == 0 || scale.y == 0 || scale.z == 0) {
        problem << "scale (" << scale.x << ", " << scale.y << ", " << scale.z << ") is not a usable scale";
    }
    std::vector<btVector3> corners;
    if (problem.str().empty()) {
        corners.reserve(triangles.size());
        for (int index : triangles) {
            // Checked before the vertex is read; with 4 vertices, indices 0 to 3 pass. Vertices
            // that no index names are not checked.
            if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
                problem << "triangle index " << index << " is outside the " << vertices.size() << " vertices";
                break;
            }
            const Vector3& v = vertices[static_cast<std::size_t>(index)];
            if (!bullet::IsFinite(v)) {
                problem << "vertex " << index << " is not a number";
                break;
            }
            // The scale is baked into the corners, so another scale needs another shape.
            corners.push_back(bullet::To(Vector3::Scale(v, scale)));
        }
    }
    if (!problem.str().empty()) {
        out.problem = problem.str();
        return out;
    }
    out.shape = std::make_unique<OwnedMeshShape>(corners);
    return out;
}

}  // namespace engine

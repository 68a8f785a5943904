#pragma once

#include <string_view>

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

// Appends flat-shaded shapes to a mesh. Shapes are unit sized and centred on the origin (a box is
// 1 x 1 x 1, a sphere 1 across, a cylinder and a cone 1 across and 1 high along y, a plane 1 x 1
// facing up) and placed by the builder's transform. Faces get their normal and winding from an
// outward direction, so mirrored or odd transforms still face the right way.
class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

    // State for what is added next
    void SetTransform(const Matrix4x4& transform) { transform_ = transform; }
    void SetColor(Color32 color) { color_ = color; }  // alpha is emission
    // Segments and rings of the curved shapes AddShape makes
    void SetCurveDetail(int segments, int rings) {
        segments_ = segments;
        rings_ = rings;
    }

    // Shapes; false for an unknown shape name (nothing added).
    bool AddShape(std::string_view shape);
    void AddBox();
    void AddSphere(int segments = kNearSegments, int rings = kNearRings);
    void AddCylinder(int segments = kNearSegments);
    void AddCone(int segments = kNearSegments);
    void AddWedge();
    void AddPlane();

    // One triangle in the shape's own space, facing along outward.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward);
    // One triangle already in the mesh's space, with its colour.
    void AddWorldTriangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, Color32 color);

    static bool IsShape(std::string_view shape);
    static bool IsCurved(std::string_view shape);  // sphere, cylinder, cone: their detail can be set

    // Curve detail of meshes seen close, and of their far versions (Mesh::far)
    static constexpr int kNearSegments = 12, kNearRings = 8;
    static constexpr int kFarSegments = 6, kFarRings = 4;

private:
    Mesh& mesh_;
    Matrix4x4 transform_;
    Color32 color_ = Color32(255, 255, 255, 0);
    int segments_ = kNearSegments;
    int rings_ = kNearRings;
};

}  // namespace engine

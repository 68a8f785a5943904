/*
 * Turns shape names and corner points into flat-shaded triangles appended to a mesh. AddShape
 * picks a shape method, which lists corners in the shape's own space with a rough outward
 * direction. Those go through AddTriangle, which applies the current transform, to
 * AddWorldTriangle, which settles winding and normal and writes the vertices. Transform and colour
 * are read as each triangle is added, so set them before the shape. Every triangle gets three
 * vertices of its own; welding is left to Mesh::ShareCorners.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace engine {

bool MeshBuilder::IsShape(std::string_view shape) {
    return shape == "box" || shape == "sphere" || shape == "cylinder" || shape == "cone" || shape == "wedge" ||
           shape == "plane";
}

bool MeshBuilder::IsCurved(std::string_view shape) {
    return shape == "sphere" || shape == "cylinder" || shape == "cone";
}

// The names must stay in step with IsShape: the mesh loader asks IsShape first and then ignores
// this result.
bool MeshBuilder::AddShape(std::string_view shape) {
    if (shape == "box")
        AddBox();
    else if (shape == "sphere")
        AddSphere(segments_, rings_);
    else if (shape == "cylinder")
        AddCylinder(segments_);
    else if (shape == "cone")
        AddCone(segments_);
    else if (shape == "wedge")
        AddWedge();
    else if (shape == "plane")
        AddPlane();
    else
        return false;
    return true;
}

// The cross product gives the normal of a, b, c as listed. If it points against outward, swapping
// b and c reverses the winding and the normal is negated to match. Only the sign of the dot
// product counts, so outward needs neither unit length nor an exact angle.
void MeshBuilder::AddWorldTriangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, Color32 color) {
    Vector3 normal = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(normal, outward) < 0) {
        std::swap(b, c);
        normal = -normal;
    }
    normal = normal.normalized();
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    mesh_.vertices.push_back({a, normal, color});
    mesh_.vertices.push_back({b, normal, color});
    mesh_.vertices.push_back({c, normal, color});
    mesh_.indices.push_back(base);
    mesh_.indices.push_back(base + 1);
    mesh_.indices.push_back(base + 2);
}

void MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    const Vector3 wa = transform_.MultiplyPoint3x4(a);
    const Vector3 wb = transform_.MultiplyPoint3x4(b);
    const Vector3 wc = transform_.MultiplyPoint3x4(c);
    // The outward direction travels as two points, so a mirroring transform turns it too.
    const Vector3 centre = (a + b + c) / 3.0f;
    // Subtracting the two transformed points cancels the translation and leaves a direction.
    const Vector3 out = transform_.MultiplyPoint3x4(centre + outward) - transform_.MultiplyPoint3x4(centre);
    AddWorldTriangle(wa, wb, wc, out, color_);
}

// Splits along the diagonal from a to c, so the corners must follow the outline in order; either
// way round will do, as outward fixes the winding.
void MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const Vector3& outward) {
    AddTriangle(a, b, c, outward);
    AddTriangle(a, c, d, outward);
}

void MeshBuilder::AddBox() {
    const float h = 0.5f;
    AddQuad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, Vector3::right);
    AddQuad({-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-h, -h, h}, Vector3::left);
    AddQuad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, Vector3::up);
    AddQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, Vector3::down);
    AddQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, Vector3::forward);
    AddQuad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, Vector3::back);
}

void MeshBuilder::AddSphere(int segments, int rings) {
    const float pi = std::numbers::pi_v<float>;
    auto point = [&](int ring, int segment) {
        const float theta = pi * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2 * pi * static_cast<float>(segment) / static_cast<float>(segments);
        return Vector3(0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta),
                       0.5f * std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // The sphere is centred on the origin, so the middle of the four corners also points
            // outward.
            const Vector3 out = (a + b + c + d) * 0.25f;
            // At the top ring a and b meet at the pole, and at the bottom ring c and d do, so the
            // triangle without area is left out. With 12 segments and 8 rings that makes 12 * (2 *
            // 8 - 2) = 168 triangles.
            if (r > 0) AddTriangle(a, b, c, out);
            if (r < rings - 1) AddTriangle(a, c, d, out);
        }
    }
}

void MeshBuilder::AddCylinder(int segments) {
    const float pi = std::numbers::pi_v<float>;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2 * pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vector3 p0(0.5f * std::cos(a0), 0, 0.5f * std::sin(a0));
        const Vector3 p1(0.5f * std::cos(a1), 0, 0.5f * std::sin(a1));
        const Vector3 up(0, 0.5f, 0);
        // The midpoint of the two rim points has no height, so it points straight out through the
        // side facet.
        AddQuad(p0 - up, p1 - up, p1 + up, p0 + up, (p0 + p1) * 0.5f);
        AddTriangle(up, p0 + up, p1 + up, Vector3::up);
        AddTriangle(-up, p0 - up, p1 - up, Vector3::down);
    }
}

void MeshBuilder::AddCone(int segments) {
    const float pi = std::numbers::pi_v<float>;
    const Vector3 apex(0, 0.5f, 0);
    const Vector3 base(0, -0.5f, 0);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2 * pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vector3 p0(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0));
        const Vector3 p1(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1));
        const Vector3 side = (p0 + p1) * 0.5f;
        // The side leans upward, so outward gets some height too; the true slope of the normal
        // comes from the cross product.
        AddTriangle(apex, p0, p1, Vector3(side.x, 0.25f, side.z));
        AddTriangle(base, p0, p1, Vector3::down);
    }
}

void MeshBuilder::AddWedge() {
    // A ramp: full height at the back (z = -0.5), down to the floor at the front.
    const float h = 0.5f;
    const Vector3 bl(-h, -h, -h), br(h, -h, -h), fl(-h, -h, h), fr(h, -h, h), tl(-h, h, -h), tr(h, h, -h);
    AddQuad(bl, br, fr, fl, Vector3::down);
    AddQuad(bl, br, tr, tl, Vector3::back);
    // The ramp drops 1 over a depth of 1, so it faces equally up and forward.
    AddQuad(tl, tr, fr, fl, Vector3(0, 1, 1));
    AddTriangle(bl, tl, fl, Vector3::left);
    AddTriangle(br, tr, fr, Vector3::right);
}

void MeshBuilder::AddPlane() {
    const float h = 0.5f;
    AddQuad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, Vector3::up);
}

}  // namespace engine

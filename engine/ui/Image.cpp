#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Font.h"

namespace engine {

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, int> values[] = {
        {"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}};
};

void Image::Describe(TypeInfo<Image>& t) {
    t.Field("Color", &Image::Color)
        .Field("RaycastTarget", &Image::RaycastTarget)
        .Field("Sprite", &Image::Sprite)
        .Field("FillMethod", &Image::FillMethod)
        .Field("FillOrigin", &Image::FillOrigin)
        .Field("FillAmount", &Image::FillAmount)
        .Field("FillClockwise", &Image::FillClockwise);
}

namespace {

// What a quad is drawn with: the sprite, or for plain colour a solid texel of the texture before it.
struct Paint {
    const Texture* texture;
    bool solid;
    Vector2 solidUv;
    Color32 color;
};

// A point of the unit square [0, 1]^2 (y up) inside the element's rectangle, as an overlay vertex.
Vertex2D At(const Image::Frame& frame, float u, float v, const Paint& paint) {
    const Rect& r = frame.rect;
    const Vector3 p =
        frame.localToOverlay.MultiplyPoint3x4(Vector3(r.xMin() + u * r.width, r.yMin() + v * r.height, 0));
    return {Vector2(p.x, p.y), paint.solid ? paint.solidUv : Vector2(u, 1.0f - v), paint.color};
}

// Where a ray from the centre at angle degrees (counter-clockwise from +x) leaves the square.
Vector2 Edge(float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(a), dy = std::sin(a);
    const float reach = 1.0f / std::max(std::abs(dx), std::abs(dy));
    return {0.5f + 0.5f * dx * reach, 0.5f + 0.5f * dy * reach};
}

void DrawRadial(const Image::Frame& frame, const Paint& paint, float amount, int origin, bool clockwise) {
    static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kOriginAngle[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float sign = clockwise ? -1.0f : 1.0f;
    // The fan's rim: the start, every square corner the sweep passes, the end.
    float along[6];
    int count = 0;
    along[count++] = 0;
    float corners[4];
    for (int k = 0; k < 4; ++k) {
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        corners[k] = Mathf::Repeat((corner - start) * sign, 360.0f);
    }
    std::sort(corners, corners + 4);
    for (float c : corners) {
        if (c > 0 && c < sweep) along[count++] = c;
    }
    along[count++] = sweep;
    Vertex2D vertices[7];
    std::uint32_t indices[15];
    vertices[0] = At(frame, 0.5f, 0.5f, paint);
    for (int i = 0; i < count; ++i) {
        const Vector2 p = Edge(start + sign * along[i]);
        vertices[i + 1] = At(frame, p.x, p.y, paint);
    }
    std::size_t indexCount = 0;
    for (int i = 1; i < count; ++i) {
        indices[indexCount++] = 0;
        indices[indexCount++] = static_cast<std::uint32_t>(i);
        indices[indexCount++] = static_cast<std::uint32_t>(i + 1);
    }
    frame.list->AddTriangles(paint.texture, vertices, static_cast<std::size_t>(count + 1), indices, indexCount);
}

}  // namespace

void Image::Draw(const Frame& frame) {
    Paint paint{Sprite.get(), false, Vector2::zero, drawColor()};
    if (!paint.texture) {
        paint.texture = Font::SolidTextureAfter(*frame.list, paint.solidUv);
        paint.solid = paint.texture != nullptr;
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the part of the unit square shown, y up
    if (FillMethod != engine::FillMethod::None) {
        const float amount = Mathf::Clamp01(FillAmount);
        if (amount <= 0) return;
        if (FillMethod == engine::FillMethod::Radial) {
            if (amount < 1) return DrawRadial(frame, paint, amount, FillOrigin, FillClockwise);
        } else if (FillMethod == engine::FillMethod::Horizontal) {
            (FillOrigin == 1 ? u0 : u1) = FillOrigin == 1 ? 1 - amount : amount;
        } else {
            (FillOrigin == 1 ? v0 : v1) = FillOrigin == 1 ? 1 - amount : amount;
        }
    }
    frame.list->AddQuad(paint.texture, At(frame, u0, v1, paint), At(frame, u1, v1, paint), At(frame, u1, v0, paint),
                        At(frame, u0, v0, paint));
}

}  // namespace engine

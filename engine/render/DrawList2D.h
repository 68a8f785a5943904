#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

// A vertex of the 2D overlay: screen pixels with the origin at the top left, y down.
struct Vertex2D {
    Vector2 position;
    Vector2 uv;  // (0, 0) is the texture's top left
    Color32 color;
};

// A run of indexed triangles sharing one texture and one clip rectangle.
struct DrawCommand2D {
    const Texture* texture = nullptr;  // nullptr: plain colour
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    float clipX = 0, clipY = 0, clipWidth = -1, clipHeight = -1;  // width < 0: no clipping
};

// What the interface layers (canvas widgets, then the immediate-mode GUI) hand to the renderer each
// frame, in drawing order. Consecutive triangles with the same texture and clip share one command,
// so a whole interface is a handful of draw calls.
class DrawList2D {
public:
    void Clear();
    // Four corners in order top-left, top-right, bottom-right, bottom-left, each with its uv.
    void AddQuad(const Texture* texture, const Vertex2D& topLeft, const Vertex2D& topRight,
                 const Vertex2D& bottomRight, const Vertex2D& bottomLeft);
    void AddTriangles(const Texture* texture, const Vertex2D* vertices, std::size_t vertexCount,
                      const std::uint32_t* indices, std::size_t indexCount);
    void SetClip(float x, float y, float width, float height);  // applies to what is added next
    void ClearClip();

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand2D>& commands() const { return commands_; }

private:
    DrawCommand2D& CommandFor(const Texture* texture);

    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawCommand2D> commands_;
    float clipX_ = 0, clipY_ = 0, clipWidth_ = -1, clipHeight_ = -1;
};

}  // namespace engine

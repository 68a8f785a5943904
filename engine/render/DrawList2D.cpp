/*
 * Gathers 2D triangles into shared vertex and index arrays, cut into commands by texture and clip.
 * AddQuad goes through AddTriangles, which has CommandFor extend the last command or start a new
 * one. Clear also drops the clip, so a cleared list starts unclipped.
 */
#include "engine/render/DrawList2D.h"

namespace engine {

void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    ClearClip();
}

void DrawList2D::SetClip(float x, float y, float width, float height) {
    clipX_ = x;
    clipY_ = y;
    clipWidth_ = width;
    clipHeight_ = height;
}

void DrawList2D::ClearClip() { SetClip(0, 0, -1, -1); }

DrawCommand2D& DrawList2D::CommandFor(const Texture* texture) {
    if (!commands_.empty()) {
        DrawCommand2D& last = commands_.back();
        // Only the last command is compared, since joining an earlier one would change the drawing
        // order.
        if (last.texture == texture && last.clipX == clipX_ && last.clipY == clipY_ && last.clipWidth == clipWidth_ &&
            last.clipHeight == clipHeight_) {
            return last;
        }
    }
    DrawCommand2D command;
    command.texture = texture;
    command.firstIndex = static_cast<std::uint32_t>(indices_.size());
    command.clipX = clipX_;
    command.clipY = clipY_;
    command.clipWidth = clipWidth_;
    command.clipHeight = clipHeight_;
    commands_.push_back(command);
    return commands_.back();
}

void DrawList2D::AddQuad(const Texture* texture, const Vertex2D& topLeft, const Vertex2D& topRight,
                         const Vertex2D& bottomRight, const Vertex2D& bottomLeft) {
    const Vertex2D corners[4] = {topLeft, topRight, bottomRight, bottomLeft};
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, corners, 4, kQuad, 6);
}

void DrawList2D::AddTriangles(const Texture* texture, const Vertex2D* vertices, std::size_t vertexCount,
                              const std::uint32_t* indices, std::size_t indexCount) {
    // CommandFor runs before the indices are appended, because a new command takes their current
    // count as its start. With 4 vertices present, a quad's 0, 1, 2, 0, 2, 3 become 4, 5, 6, 4, 6,
    // 7.
    DrawCommand2D& command = CommandFor(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    command.indexCount += static_cast<std::uint32_t>(indexCount);
}

}  // namespace engine

/*
 * Reads the overlay's draw list back as quads, so that a test can check what was drawn with a
 * given texture. QuadsOf walks the list's commands and follows their indices to the vertices,
 * which it copies into Quad values. The helpers on Quad then measure those copies, which no longer
 * depend on the list.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"

namespace flight_tests {

// One textured quad of this frame's overlay, as the GUI drew it.
struct Quad {
    std::array<engine::Vertex2D, 4> corners;  // top left, top right, bottom right, bottom left as drawn
    engine::Vector2 middle() const { return (corners[0].position + corners[2].position) * 0.5f; }
    engine::Vector2 topEdge() const { return (corners[1].position - corners[0].position).normalized(); }
    float width() const { return engine::Vector2::Distance(corners[0].position, corners[1].position); }
    float height() const { return engine::Vector2::Distance(corners[0].position, corners[3].position); }
    // Upright box around the corners, also for a turned quad. The limits start inside out, so the
    // first corner replaces them.
    engine::Rect bounds() const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const engine::Vertex2D& v : corners) {
            x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
        }
        return engine::Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

// The quads this frame drew with texture, in drawing order.
inline std::vector<Quad> QuadsOf(const std::shared_ptr<engine::Texture>& texture) {
    std::vector<Quad> quads;
    const auto& list = engine::Overlay::List();
    for (const auto& command : list.commands()) {
        if (command.texture != texture.get()) continue;
        for (std::uint32_t i = 0; i < command.indexCount; i += 6) {
            // Six indices make one quad of two triangles; the first index points at its top left
            // vertex, and the other three corners follow in the vertex array.
            const std::uint32_t first = list.indices()[command.firstIndex + i];
            Quad q;
            for (std::uint32_t k = 0; k < 4; ++k) q.corners[k] = list.vertices()[first + k];
            quads.push_back(q);
        }
    }
    return quads;
}

}  // namespace flight_tests

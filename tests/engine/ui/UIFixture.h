#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Core.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPointer.h"
#include "tests/support/TestWorld.h"

namespace ui_tests {

// A headless world at 1920 x 1080 (the canvas reference, so canvas units are pixels) with helpers
// to build canvases and elements and to read the overlay.
class UIFixture : public ::testing::Test {
protected:
    UIFixture() { engine::Screen::SetSize(1920, 1080); }
    ~UIFixture() override { engine::Screen::SetSize(1280, 720); }

    static engine::GameObject* MakeCanvas() {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        return canvas;
    }

    // An element placed by its anchors, pivot, anchored position and size (canvas units, y up).
    static engine::GameObject* MakeElement(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                                           engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
        engine::GameObject* object = engine::GameObject::Create(name, parent->transform());
        auto* rt = object->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->Pivot = pivot;
        rt->AnchoredPosition = position;
        rt->SizeDelta = size;
        return object;
    }

    // Bounds of the overlay's vertices from index first on (overlay pixels, origin top left).
    static engine::Rect Bounds(std::size_t first = 0) {
        const auto& vertices = engine::Overlay::List().vertices();
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (std::size_t i = first; i < vertices.size(); ++i) {
            x0 = std::min(x0, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y);
            x1 = std::max(x1, vertices[i].position.x);
            y1 = std::max(y1, vertices[i].position.y);
        }
        return engine::Rect::MinMaxRect(x0, y0, x1, y1);
    }

    // The area the overlay's triangles cover (pixels squared), assuming they do not overlap.
    static float Area() {
        const auto& list = engine::Overlay::List();
        float area = 0;
        for (std::size_t i = 0; i + 2 < list.indices().size(); i += 3) {
            const engine::Vector2 a = list.vertices()[list.indices()[i]].position;
            const engine::Vector2 b = list.vertices()[list.indices()[i + 1]].position;
            const engine::Vector2 c = list.vertices()[list.indices()[i + 2]].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        }
        return area;
    }

    // A click at a screen point (pixels, origin bottom left): press one frame, release the next.
    void Click(engine::Vector2 press, engine::Vector2 release) {
        engine::UIPointer::Press(press);
        world.Step();
        engine::UIPointer::Release(release);
        world.Step();
    }
    void Click(engine::Vector2 at) { Click(at, at); }

    testing_support::TestWorld world;
};

}  // namespace ui_tests

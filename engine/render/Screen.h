#pragma once

namespace engine {

// The size of the picture being drawn, in pixels: the window's drawable, the offscreen target, or
// (with no renderer) a set size so that layout and projection still work headless.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height);  // the back-end tells; clamped to at least 1 x 1

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace engine

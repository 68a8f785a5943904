#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing; keeps a picture size so that layout, cameras and projection still work.
class NullBackend final : public RenderBackend {
public:
    NullBackend(int width, int height) : width_(width), height_(height) {}
    RenderBackendKind kind() const override { return RenderBackendKind::Null; }
    int width() const override { return width_; }
    int height() const override { return height_; }

private:
    int width_;
    int height_;
};

}  // namespace engine

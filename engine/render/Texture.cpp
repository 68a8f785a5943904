/*
 * Keeps the pixels row by row in one flat vector, with a serial fixed at construction and a
 * revision that moves on with each accepted write.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::atomic<std::uint64_t> nextSerial{1};

}  // namespace

// Sides below 1 become 1, so a 0 by 0 request still holds one pixel and the clamps in GetPixel
// have a valid range.
Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill),
      serial_(nextSerial.fetch_add(1)) {}

Texture::~Texture() = default;

Color32 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
    ++revision_;
}

void Texture::SetPixels(std::vector<Color32> pixels) {
    // Indexing relies on exactly width_ * height_ entries, so any other size is ignored and
    // revision_ stays put.
    if (pixels.size() != pixels_.size()) return;
    pixels_ = std::move(pixels);
    ++revision_;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1);
        t->name = "white";
        return t;
    }();
    return white;
}

}  // namespace engine

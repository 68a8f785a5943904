#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

// An RGBA8 image in memory. The renderer uploads it on first use and again after each change
// (revision grows); back-ends never own the pixels.
class Texture {
public:
    Texture(int width, int height, Color32 fill = Color32(255, 255, 255, 255));
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Color32>& pixels() const { return pixels_; }  // row 0 is the top row
    Color32 GetPixel(int x, int y) const;                           // clamped to the image
    void SetPixel(int x, int y, Color32 color);
    void SetPixels(std::vector<Color32> pixels);  // must hold width * height entries
    std::uint64_t revision() const { return revision_; }
    std::uint64_t serial() const { return serial_; }  // unique for the run: a new texture never reads as an old one

    std::string name;   // for messages: the file it came from, or what made it
    bool filterLinear = true;

    // A 1x1 white texture for untextured quads.
    static const std::shared_ptr<Texture>& White();

private:
    int width_;
    int height_;
    std::vector<Color32> pixels_;
    std::uint64_t revision_ = 1;
    std::uint64_t serial_;
};

}  // namespace engine

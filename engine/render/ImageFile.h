#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/RgbImage.h"
#include "engine/render/Texture.h"

namespace engine {

// PNG (and the other formats stb_image reads) in and out.
class ImageFile {
public:
    // A texture from an image file. A missing or unreadable file gives a magenta texture and one
    // log line naming the file and the reason; never nullptr.
    static std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file);
    static std::shared_ptr<Texture> Magenta();

    static std::vector<std::uint8_t> EncodePng(const RgbImage& image);
    static bool WritePng(const RgbImage& image, const std::filesystem::path& file);  // false: one log line
    // Reads a PNG back, for tests and tools; false when it can't.
    static bool ReadPng(const std::filesystem::path& file, RgbImage& image);
};

}  // namespace engine

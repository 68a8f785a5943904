#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RgbImage.h"
#include "engine/render/Texture.h"

namespace engine {

// PNG in (libpng) and out (stb_image_write). Other formats are refused: one reader that checks its input is
// easier to trust than many.
class ImageFile {
public:
    static constexpr int kMaxSide = 8192;  // pixels, checked from the header before decoding
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // A texture from an image file. A missing or unreadable file gives a magenta texture and one
    // log line naming the file and the reason; never nullptr.
    static std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file);
    static std::shared_ptr<Texture> Magenta();

    // Decodes PNG bytes into 8-bit RGBA (channels 4) or RGB (channels 3), rows top first; false with why.
    static bool DecodePng(const unsigned char* data, std::size_t size, int channels, int& width, int& height,
                          std::vector<std::uint8_t>& pixels, std::string& why);

    static std::vector<std::uint8_t> EncodePng(const RgbImage& image);
    static bool WritePng(const RgbImage& image, const std::filesystem::path& file);  // false: one log line
    // Reads a PNG back, for tests and tools; false when it can't.
    static bool ReadPng(const std::filesystem::path& file, RgbImage& image);
};

}  // namespace engine

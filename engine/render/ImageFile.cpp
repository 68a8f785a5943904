/*
 * Turns PNG bytes into textures or RGB images, and RGB images into PNG bytes. Both loading paths
 * read the file under a size limit, then share one decoder, which checks the signature, the chunk
 * lengths and the image's sides before it makes room for pixels. A texture that fails to load
 * becomes a magenta one with a warning, while a failed picture read just returns false. Writing
 * encodes the whole picture in memory before the file is opened.
 */
#include "engine/render/ImageFile.h"

#include <png.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>

#include "engine/assets/FileBytes.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

// The encoder's output callback: context is the vector that EncodePng passes in, and the bytes go
// on its end.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Widens each byte before shifting, since a byte of 128 or more shifted by 24 would overflow a
// signed int. 00 00 00 0D gives 13.
std::uint32_t BigEndian32(const unsigned char* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// libpng allocates a chunk's declared length before it reads the chunk, so a few bytes claiming a 2 GB text
// chunk would cost 2 GB: every chunk must fit in the bytes there are before libpng sees them.
bool ChunksFit(const unsigned char* data, std::size_t size, std::string& why) {
    // The caller has already matched the signature, so size is at least 8 and size - at can't wrap
    // around.
    std::size_t at = sizeof kSignature;
    while (size - at >= 12) {
        const std::size_t length = BigEndian32(data + at);
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. With 40
        // bytes in all and at = 8, 32 are left, so a length up to 20 passes. Subtracting here
        // keeps at within size on the next round.
        if (length > size - at - 12) {
            why = "a broken PNG image: the '" + type + "' chunk at byte " + std::to_string(at) + " claims " +
                  std::to_string(length) + " bytes, " + std::to_string(size - at - 12) + " are left";
            return false;
        }
        if (type == "IEND") break;
        at += 12 + length;
    }
    return true;
}

}  // namespace

std::shared_ptr<Texture> ImageFile::Magenta() {
    auto texture = std::make_shared<Texture>(2, 2, Color32(255, 0, 255, 255));
    texture->name = "missing";
    texture->filterLinear = false;
    return texture;
}

bool ImageFile::DecodePng(const unsigned char* data, std::size_t size, int channels, int& width, int& height,
                          std::vector<std::uint8_t>& pixels, std::string& why) {
    // Cleared first, so every failure leaves pixels empty; width and height are set only on
    // success.
    pixels.clear();
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        why = "not a PNG image (only PNG is read)";
        return false;
    }
    if (!ChunksFit(data, size, why)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        why = std::string("a broken PNG image: ") + image.message;
        return false;
    }
    // Must come before the resize below, as the header's sides decide how much is allocated.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        why = "a " + std::to_string(image.width) + " x " + std::to_string(image.height) + " image (at most " +
              std::to_string(kMaxSide) + " pixels a side)";
        png_image_free(&image);
        return false;
    }
    // Any channel count but 4 gives RGB.
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        why = std::string("a broken PNG image: ") + image.message;
        png_image_free(&image);
        pixels.clear();
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

std::shared_ptr<Texture> ImageFile::LoadTexture(const std::filesystem::path& file) {
    std::vector<unsigned char> bytes;
    std::vector<std::uint8_t> rgba;
    std::string why;
    int width = 0, height = 0;
    if (!FileBytes::Read(file, kMaxFileBytes, bytes, why) ||
        !DecodePng(bytes.data(), bytes.size(), 4, width, height, rgba, why)) {
        Debug::LogWarning("Texture '" + file.string() + "' couldn't be loaded: " + why + "; drawing magenta");
        auto magenta = Magenta();
        magenta->name = file.string();
        return magenta;
    }
    auto texture = std::make_shared<Texture>(width, height);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Relies on Color32 being four bytes in the order r, g, b, a.
    std::memcpy(pixels.data(), rgba.data(), pixels.size() * 4);
    texture->SetPixels(std::move(pixels));
    texture->name = file.string();
    return texture;
}

std::vector<std::uint8_t> ImageFile::EncodePng(const RgbImage& image) {
    std::vector<std::uint8_t> out;
    // An empty result means failure, and WritePng then opens no file.
    if (image.width <= 0 || image.height <= 0) return out;
    stbi_write_png_to_func(&AppendBytes, &out, image.width, image.height, 3, image.pixels.data(), image.width * 3);
    return out;
}

bool ImageFile::WritePng(const RgbImage& image, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    std::FILE* out = bytes.empty() ? nullptr : std::fopen(file.c_str(), "wb");
    const bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out && std::fclose(out) != 0) return false;
    if (!ok) Debug::LogError("Couldn't write the picture '" + file.string() + "'");
    return ok;
}

// On false, image may hold its old size with no pixels.
bool ImageFile::ReadPng(const std::filesystem::path& file, RgbImage& image) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (!FileBytes::Read(file, kMaxFileBytes, bytes, why)) return false;
    return DecodePng(bytes.data(), bytes.size(), 3, image.width, image.height, image.pixels, why);
}

}  // namespace engine

#include "engine/render/ImageFile.h"

#include <cstdio>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Debug.h"

namespace engine {
namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::shared_ptr<Texture> ImageFile::Magenta() {
    auto texture = std::make_shared<Texture>(2, 2, Color32(255, 0, 255, 255));
    texture->name = "missing";
    texture->filterLinear = false;
    return texture;
}

std::shared_ptr<Texture> ImageFile::LoadTexture(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data) {
        const char* reason = std::filesystem::exists(file) ? stbi_failure_reason() : "no such file";
        Debug::LogWarning("Texture '" + file.string() + "' couldn't be loaded: " + (reason ? reason : "unreadable") +
                   "; drawing magenta");
        auto magenta = Magenta();
        magenta->name = file.string();
        return magenta;
    }
    auto texture = std::make_shared<Texture>(width, height);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::memcpy(pixels.data(), data, pixels.size() * 4);
    stbi_image_free(data);
    texture->SetPixels(std::move(pixels));
    texture->name = file.string();
    return texture;
}

std::vector<std::uint8_t> ImageFile::EncodePng(const RgbImage& image) {
    std::vector<std::uint8_t> out;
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

bool ImageFile::ReadPng(const std::filesystem::path& file, RgbImage& image) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    image.width = width;
    image.height = height;
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    stbi_image_free(data);
    return true;
}

}  // namespace engine

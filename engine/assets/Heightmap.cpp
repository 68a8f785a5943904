#include "engine/assets/Heightmap.h"

#include <algorithm>
#include <cmath>
#include "engine/assets/FileBytes.h"

namespace engine {
namespace {

// The header's numbers: whitespace-separated decimals, '#' comments to the end of a line.
bool ReadHeaderNumber(const std::vector<unsigned char>& bytes, std::size_t& at, long& out) {
    while (at < bytes.size()) {
        const unsigned char c = bytes[at];
        if (c == '#') {
            while (at < bytes.size() && bytes[at] != '\n') ++at;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
        } else {
            break;
        }
    }
    if (at >= bytes.size() || bytes[at] < '0' || bytes[at] > '9') return false;
    out = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        out = out * 10 + (bytes[at] - '0');
        if (out > 1'000'000) return false;
        ++at;
    }
    return true;
}

}  // namespace

Heightmap::Heightmap(std::string name, int resolution, std::vector<float> heights)
    : name_(std::move(name)), resolution_(resolution), heights_(std::move(heights)) {}

std::vector<std::uint8_t> Heightmap::EncodePgm(int resolution, const std::vector<float>& heights) {
    const std::string header = "P5\n" + std::to_string(resolution) + " " + std::to_string(resolution) + "\n65535\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.reserve(out.size() + heights.size() * 2);
    for (float h : heights) {
        const float clamped = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
        const auto value = static_cast<std::uint16_t>(std::lround(clamped * 65535.0f));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    return out;
}

std::shared_ptr<const Heightmap> Heightmap::FromPgmFile(const std::filesystem::path& file, std::string name,
                                                        std::string& why) {
    std::vector<unsigned char> bytes;
    if (!FileBytes::Read(file, kMaxFileBytes, bytes, why)) return nullptr;
    return FromPgmBytes(bytes, std::move(name), why);
}

std::shared_ptr<const Heightmap> Heightmap::FromPgmBytes(const std::vector<unsigned char>& bytes, std::string name,
                                                         std::string& why) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5') {
        why = "not a binary PGM image (no P5 header)";
        return nullptr;
    }
    std::size_t at = 2;
    long width = 0, height = 0, maxValue = 0;
    if (!ReadHeaderNumber(bytes, at, width) || !ReadHeaderNumber(bytes, at, height) ||
        !ReadHeaderNumber(bytes, at, maxValue) || at >= bytes.size()) {
        why = "a broken PGM header";
        return nullptr;
    }
    ++at;  // the one whitespace byte before the samples
    if (width != height || width < 2 || width > kMaxResolution) {
        why = "a " + std::to_string(width) + " x " + std::to_string(height) + " image (a square of 2 to " +
              std::to_string(kMaxResolution) + " samples a side is needed)";
        return nullptr;
    }
    if (maxValue < 1 || maxValue > 65535) {
        why = "a maximum sample value of " + std::to_string(maxValue);
        return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t sampleBytes = maxValue > 255 ? 2 : 1;
    if (bytes.size() - at < count * sampleBytes) {
        why = "truncated: " + std::to_string(count * sampleBytes) + " sample bytes expected, " +
              std::to_string(bytes.size() - at) + " are there";
        return nullptr;
    }
    std::vector<float> heights(count);
    const float scale = 1.0f / static_cast<float>(maxValue);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned value =
            sampleBytes == 2 ? (unsigned{bytes[at + 2 * i]} << 8) | bytes[at + 2 * i + 1] : unsigned{bytes[at + i]};
        heights[i] = std::min(1.0f, static_cast<float>(value) * scale);
    }
    return std::make_shared<Heightmap>(std::move(name), static_cast<int>(width), std::move(heights));
}

}  // namespace engine

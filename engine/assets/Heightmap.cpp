/*
 * Decodes binary PGM images into square grids of heights in 0..1, and encodes such grids again. A
 * scene field such as "terrain:coast" goes through the codec's Read to Load, which finds the file,
 * looks in the cache and, on a miss, has FromPgmFile decode it. The cache is one map for the whole
 * process behind a mutex, and it stores null for a file that failed. Callers of Load must
 * therefore expect null; the reason goes to the log, not to them.
 */
#include "engine/assets/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/ReadContext.h"

namespace engine {
namespace {

struct Cache {
    std::mutex mutex;  // scene files may be read off the main thread
    std::map<std::string, std::shared_ptr<const Heightmap>, std::less<>> maps;
};

// The local static is built on first use and exactly once, even when two threads arrive together.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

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
        // Checking after each digit keeps out from overflowing: it is at most 1,000,000 before a
        // step, so a step can't take it past 10,000,009.
        if (out > 1'000'000) return false;
        ++at;
    }
    return true;
}

}  // namespace

Heightmap::Heightmap(std::string name, int resolution, std::vector<float> heights)
    : name_(std::move(name)), resolution_(resolution), heights_(std::move(heights)) {}

// The header promises resolution * resolution samples, so heights must hold that many. Each sample
// is stored high byte first: 0.5 scales to 32767.5, rounds to 32768 (0x8000) and becomes the bytes
// 0x80, 0x00.
std::vector<std::uint8_t> Heightmap::EncodePgm(int resolution, const std::vector<float>& heights) {
    const std::string header = "P5\n" + std::to_string(resolution) + " " + std::to_string(resolution) + "\n65535\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.reserve(out.size() + heights.size() * 2);
    for (float h : heights) {
        // clamp would let NaN through, and lround has no meaningful result for it. NaN becomes 0,
        // and so do both infinities.
        const float clamped = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
        const auto value = static_cast<std::uint16_t>(std::lround(clamped * 65535.0f));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    return out;
}

std::shared_ptr<const Heightmap> Heightmap::FromPgmFile(const std::filesystem::path& file, std::string name,
                                                        std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "no such file";
        return nullptr;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    // Exactly one byte is skipped, because the samples are raw: a first sample byte equal to a
    // space or '#' must not be taken for header text. The header check left at below the size, so
    // the subtraction further down can't wrap.
    ++at;  // the one whitespace byte before the samples
    // The side is bounded before it is multiplied, which caps the count at 4097 * 4097 =
    // 16,785,409 samples.
    if (width != height || width < 2 || width > kMaxResolution) {
        why = "a " + std::to_string(width) + " x " + std::to_string(height) +
              " image (a square of 2 to " + std::to_string(kMaxResolution) + " samples a side is needed)";
        return nullptr;
    }
    if (maxValue < 1 || maxValue > 65535) {
        why = "a maximum sample value of " + std::to_string(maxValue);
        return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t sampleBytes = maxValue > 255 ? 2 : 1;
    // Only a shortage is an error; bytes after the last sample are ignored.
    if (bytes.size() - at < count * sampleBytes) {
        why = "truncated: " + std::to_string(count * sampleBytes) + " sample bytes expected, " +
              std::to_string(bytes.size() - at) + " are there";
        return nullptr;
    }
    std::vector<float> heights(count);
    const float scale = 1.0f / static_cast<float>(maxValue);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned value = sampleBytes == 2 ? (unsigned{bytes[at + 2 * i]} << 8) | bytes[at + 2 * i + 1]
                                                : unsigned{bytes[at + i]};
        // The cap matters when a sample exceeds the stated maximum: with maxValue 100, a byte of
        // 200 scales to 2.0 and is stored as 1.0.
        heights[i] = std::min(1.0f, static_cast<float>(value) * scale);
    }
    return std::make_shared<Heightmap>(std::move(name), static_cast<int>(width), std::move(heights));
}

std::shared_ptr<const Heightmap> Heightmap::Load(std::string_view name) {
    const ContentPaths paths =
        SceneManager::HasInstance() ? SceneManager::Instance().paths() : ContentPaths(std::filesystem::path("content"));
    const std::filesystem::path file = paths.Find(std::string(name) + ".pgm");
    Cache& cache = TheCache();
    const std::string key = file.string();  // by file: two content folders never share a map by name
    {
        // The lock is released while the file is read, so other lookups don't wait for the disk.
        // Two threads may then decode the same file; emplace below keeps the first map stored and
        // returns it to both.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.maps.find(key); it != cache.maps.end()) return it->second;
    }
    std::string why;
    std::shared_ptr<const Heightmap> map = FromPgmFile(file, std::string(name), why);
    if (!map) Debug::LogWarning("Heightmap '", name, "' couldn't be loaded: ", paths.Display(file), ": ", why, "; flat ground instead");
    std::lock_guard lock(cache.mutex);
    return cache.maps.emplace(key, std::move(map)).first->second;  // a failure is remembered: one line per file
}

// Maps in use live on through their shared_ptr. Remembered failures are forgotten too, so the next
// Load tries those files again.
void Heightmap::ClearCache() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.maps.clear();
}

void FieldCodec<std::shared_ptr<const Heightmap>>::Read(const nlohmann::json& value,
                                                        std::shared_ptr<const Heightmap>& out, ReadContext& context) {
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    constexpr std::string_view prefix = "terrain:";
    if (!value.is_string()) context.Fail(TypeName, value);
    const std::string text = value.get<std::string>();
    if (text.rfind(prefix, 0) != 0) context.Fail(TypeName, value);
    // name is a view into text, so text has to outlive the call to Load. "terrain:coast" loses its
    // 8-character prefix, and Load then looks for coast.pgm.
    const std::string_view name = std::string_view(text).substr(prefix.size());
    if (!ContentPaths::IsSafeName(name)) context.Fail("a heightmap name of letters, digits, _ - . and /", value);
    out = Heightmap::Load(name);
}

}  // namespace engine

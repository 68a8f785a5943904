#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A square heightfield from a file, for TerrainRenderer and TerrainCollider: resolution × resolution
// heights in 0..1, row by row along z (heights[z * resolution + x]). The file is a binary 16-bit
// greyscale PGM ("P5", width = height = resolution, maxval 65535, big-endian samples, the first row
// is z = 0): small, exact, and any image viewer shows it. Loaded through the resource cache
// ("terrains/coast.pgm", HeightmapLoader.h).
class Heightmap {
public:
    Heightmap(std::string name, int resolution, std::vector<float> heights);

    // Loading: nullptr with why set when the file can't be used.
    static std::shared_ptr<const Heightmap> FromPgmFile(const std::filesystem::path& file, std::string name,
                                                        std::string& why);
    static std::shared_ptr<const Heightmap> FromPgmBytes(const std::vector<unsigned char>& bytes, std::string name,
                                                         std::string& why);

    // Writing: heights are clamped to 0..1 and rounded to 1/65535.
    static std::vector<std::uint8_t> EncodePgm(int resolution, const std::vector<float>& heights);

    // Queries
    const std::string& name() const { return name_; }
    int resolution() const { return resolution_; }
    const std::vector<float>& heights() const { return heights_; }

    static constexpr int kMaxResolution = 4097;
    // The largest map's samples and room for a header with comments.
    static constexpr std::size_t kMaxFileBytes = std::size_t{kMaxResolution} * kMaxResolution * 2 + 4096;

private:
    std::string name_;
    int resolution_;
    std::vector<float> heights_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ReadContext;
class CloneContext;

// A square heightfield from a file, for TerrainRenderer and TerrainCollider: resolution × resolution
// heights in 0..1, row by row along z (heights[z * resolution + x]). The file is a binary 16-bit
// greyscale PGM ("P5", width = height = resolution, maxval 65535, big-endian samples, the first row
// is z = 0): small, exact, and any image viewer shows it. "terrains/coast" is terrains/coast.pgm.
class Heightmap {
public:
    Heightmap(std::string name, int resolution, std::vector<float> heights);

    // Loading
    // Through the scene manager's content folders, once per file; nullptr and one log line per file
    // when the file is missing or unusable.
    static std::shared_ptr<const Heightmap> Load(std::string_view name);
    // nullptr with why set when the file can't be used.
    static std::shared_ptr<const Heightmap> FromPgmFile(const std::filesystem::path& file, std::string name,
                                                        std::string& why);
    static std::shared_ptr<const Heightmap> FromPgmBytes(const std::vector<unsigned char>& bytes, std::string name,
                                                         std::string& why);
    static void ClearCache();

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

template <class T>
struct FieldCodec;

// Heightmap fields in scene files: "terrain:terrains/coast" (terrains/coast.pgm) or null.
template <>
struct FieldCodec<std::shared_ptr<const Heightmap>> {
    static constexpr const char* TypeName = "a heightmap \"terrain:name\" or null";
    static void Read(const nlohmann::json& value, std::shared_ptr<const Heightmap>& out, ReadContext& context);
    static void Copy(const std::shared_ptr<const Heightmap>& from, std::shared_ptr<const Heightmap>& to,
                     CloneContext&) {
        to = from;
    }
};

}  // namespace engine

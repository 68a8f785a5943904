#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace contentgen {

// Heightfields for the levels' looks, made from a seed: the same seed gives the same bytes.
// Each is written as terrains/NAME.pgm (read by TerrainRenderer and TerrainCollider through
// "heightmap": "terrains/NAME.pgm") and as a ready prefab prefabs/terrains/NAME.json: ground
// with its colour bands and collider, the sea where the look has one, the runway on the open map.
class Terrains {
public:
    struct Band {
        float height;  // fraction of the height
        float r, g, b;
    };
    // A flattened rectangle (an airport's strip), in metres from the terrain's origin.
    struct Strip {
        float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        float height = 0;  // fraction of the terrain's height
    };
    struct Recipe {
        std::string name;
        std::uint64_t seed;
        int resolution;
        float sizeX, sizeY, sizeZ;  // metres
        float seaLevel;             // fraction of the height; below 0: no sea
        std::vector<Band> bands;
        bool hasStrip = false;
        Strip strip{};
    };

    static const std::vector<Recipe>& All();
    static const Recipe& Named(const std::string& name);  // throws when there is none
    // heights[z * resolution + x], each 0..1.
    static std::vector<float> Heights(const Recipe& recipe, std::uint64_t seed);
    static std::string PrefabJson(const Recipe& recipe);
    static int WriteAll(const std::filesystem::path& folder);
};

}  // namespace contentgen

/*
 * Shapes square height grids from seeded noise, one function per landscape, and writes each as a
 * PGM heightmap with a JSON prefab that refers to it. Heights calls the landscape function with u
 * and v, which run from 0 to 1 along x and z, and stores the results as fractions of sizeY.
 * WriteAll must call it before PrefabJson, because the runway's height is read back from the
 * finished grid into a copy of the recipe.
 */
#include "tools/contentgen/Terrains.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/Heightmap.h"
#include "tools/contentgen/Noise.h"
#include "tools/contentgen/Rng.h"

namespace contentgen {
namespace {

// Eases from 0 at a to 1 at b; the two must differ, or this divides by zero. Smoothstep(0, 800,
// 400) gives 0.5.
float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Land rising from a wavy shoreline: a flat beach, then hills inland; the sea floor falls away.
float Coast(const Noise& noise, float u, float v, float sea) {
    // Land lies on the low-u side. Two noises that vary with v move the shoreline about u = 0.5: a
    // broad one, and a finer one a third as strong.
    const float shore = 0.5f + 0.09f * noise.Fbm(v * 3.0f, 0.5f, 3) + 0.03f * noise.Fbm(v * 11.0f, 4.5f, 2);
    const float inland = shore - u;  // > 0 on land
    // The 0.002 puts the bottom just under the surface at the shoreline itself. With sea 0.12 the
    // floor falls from 0.118 to 0.022 over the first 0.2 offshore, then stays level.
    if (inland < 0) return sea * (1.0f - 0.8f * Smoothstep(0.0f, 0.2f, -inland)) - 0.002f;
    // The beach climbs by 0.02 over its 0.05 width and then adds no more; the hills start from
    // zero at that same point, so the two join without a step.
    const float beach = sea + 0.4f * std::min(inland, 0.05f);
    const float hills = 0.55f * (0.6f + 0.4f * noise.Fbm(u * 4.0f, v * 4.0f, 5)) * std::pow(Smoothstep(0.05f, 0.45f, inland), 1.2f);
    return beach + hills;
}

// A flat valley floor for a city, ringed by hills.
float CityValley(const Noise& noise, float u, float v) {
    const float dx = u - 0.5f, dz = v - 0.5f;
    const float wobble = 0.05f * noise.Fbm(u * 3.0f + 2.0f, v * 3.0f, 3);
    // Before the wobble this is 0 in the middle, 1 at the mid-edges and about 1.41 in the corners.
    // Where r stays below 0.58, rise is 0 and the ground is exactly 0.04.
    const float r = std::sqrt(dx * dx + dz * dz) * 2.0f + wobble;
    const float rise = Smoothstep(0.58f, 0.95f, r);
    const float hills = (0.55f + 0.45f * noise.Ridged(u * 5.0f, v * 5.0f, 5)) * rise;
    return 0.04f + 0.9f * hills;
}

// A high plateau cut by winding canyons with stepped walls.
float DesertCanyons(const Noise& noise, float u, float v) {
    // The absolute value turns the noise's zero crossings into thin winding lines of low values,
    // and these become the canyons. The factor 1.6 below narrows the branches.
    const float channel = std::fabs(noise.Fbm(u * 2.2f, v * 2.2f, 4));
    const float branch = std::fabs(noise.Fbm(u * 4.5f + 7.0f, v * 4.5f - 3.0f, 3));
    const float cut = std::min(channel, branch * 1.6f);
    const float wall = Smoothstep(0.03f, 0.16f, cut);
    // Terraces: the wall climbs in layers, as soft rock wears away between hard beds.
    const float layers = 6.0f;
    // Each of the six layers is flat for three quarters of its span and climbs in the last: a wall
    // of 0.6 gives 3.6 layers and stays at 0.5, while 0.65 gives 3.9 and rises to about 0.61.
    const float stepped = std::floor(wall * layers) / layers + Smoothstep(0.75f, 1.0f, std::fmod(wall * layers, 1.0f)) / layers;
    const float plateau = 0.78f + 0.06f * noise.Fbm(u * 6.0f, v * 6.0f, 3);
    const float floor = 0.08f + 0.03f * noise.Fbm(u * 9.0f, v * 9.0f, 2);
    return Lerp(floor, plateau, std::clamp(stepped, 0.0f, 1.0f));
}

// Sharp ridges and high peaks.
float SnowyMountains(const Noise& noise, float u, float v) {
    // Squared below, a ridge value of 0.5 counts as only 0.25, which pushes the middle heights
    // down and leaves the crests standing.
    const float ridges = noise.Ridged(u * 2.5f, v * 2.5f, 5);
    const float mass = 0.5f + 0.5f * noise.Fbm(u * 1.5f + 11.0f, v * 1.5f, 3);
    // Broad valleys between the ridges; only the high crests carry snow.
    return std::clamp(0.04f + 0.96f * std::pow(ridges, 2.0f) * (0.45f + 0.55f * mass) * 1.3f, 0.0f, 1.0f);
}

// A sea with green islands; each island round-ish, its coast broken up by noise.
float Islands(const Noise& noise, const std::vector<std::array<float, 3>>& islands, float u, float v, float sea) {
    float land = 0;
    for (const auto& island : islands) {
        const float d = std::hypot(u - island[0], v - island[1]) / island[2];
        // 1 at an island's centre, falling to 0 at its radius. The maximum lets overlapping
        // islands merge instead of piling up.
        land = std::max(land, 1.0f - d);
    }
    land += 0.18f * noise.Fbm(u * 7.0f, v * 7.0f, 4);
    if (land <= 0.0f) return std::max(0.0f, sea - 0.12f + 0.08f * land);
    const float hills = 0.35f * std::pow(Smoothstep(0.05f, 0.9f, land), 1.3f) * (0.7f + 0.3f * noise.Fbm(u * 12.0f, v * 12.0f, 3));
    // Land starts at the same sea - 0.12 that the sea floor reaches when land is 0, so there is no
    // cliff at the seam. It surfaces where land is about 0.11, and from 0.12 on only the hills add
    // height.
    return sea - 0.12f + std::min(land, 0.12f) * 1.1f + hills;
}

// Rolling country with mountains near the edges: a large map to fly about.
float OpenCountry(const Noise& noise, float u, float v) {
    const float rolling = 0.5f + 0.5f * noise.Fbm(u * 6.0f, v * 6.0f, 5);
    // Distance from the centre measured as a square: 0 in the middle, 1 along the whole border, so
    // the mountains frame the map.
    const float edge = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2.0f;
    const float mountains = Smoothstep(0.6f, 1.0f, edge) * noise.Ridged(u * 5.0f + 3.0f, v * 5.0f, 5);
    return 0.08f + 0.25f * rolling + 0.65f * mountains;
}

std::vector<std::array<float, 3>> PlaceIslands(std::uint64_t seed) {
    Rng rng(seed ^ 0x15a7d5ULL);
    std::vector<std::array<float, 3>> islands;
    // Centre u, centre v and radius, drawn in that order, as braces evaluate left to right.
    for (int i = 0; i < 7; ++i) islands.push_back({rng.Range(0.15f, 0.85f), rng.Range(0.15f, 0.85f), rng.Range(0.08f, 0.2f)});
    return islands;
}

nlohmann::json Bands(const Terrains::Recipe& recipe) {
    nlohmann::json bands = nlohmann::json::array();
    for (const Terrains::Band& b : recipe.bands) bands.push_back({{"height", b.height}, {"color", {b.r, b.g, b.b}}});
    return bands;
}

void WriteBytes(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

const std::vector<Terrains::Recipe>& Terrains::All() {
    static const std::vector<Recipe> recipes = [] {
        std::vector<Recipe> r;
        r.push_back({"coast", 1101, 257, 4000, 400, 4000, 0.12f,
                     {{0.11f, 0.55f, 0.52f, 0.38f}, {0.14f, 0.86f, 0.80f, 0.58f}, {0.45f, 0.36f, 0.56f, 0.26f},
                      {0.75f, 0.45f, 0.42f, 0.38f}, {1.0f, 0.92f, 0.92f, 0.94f}}});
        // A sea level of -1 means none: PrefabJson adds water only from 0 up.
        r.push_back({"city_valley", 2202, 257, 5000, 500, 5000, -1,
                     {{0.06f, 0.45f, 0.50f, 0.33f}, {0.45f, 0.34f, 0.52f, 0.25f}, {0.8f, 0.45f, 0.42f, 0.38f},
                      {1.0f, 0.93f, 0.93f, 0.95f}}});
        r.push_back({"desert_canyons", 3303, 257, 5000, 450, 5000, -1,
                     {{0.14f, 0.86f, 0.72f, 0.50f}, {0.3f, 0.78f, 0.50f, 0.32f}, {0.45f, 0.70f, 0.42f, 0.28f},
                      {0.6f, 0.82f, 0.58f, 0.38f}, {0.74f, 0.66f, 0.36f, 0.24f}, {1.0f, 0.90f, 0.76f, 0.54f}}});
        r.push_back({"snowy_mountains", 4404, 257, 6000, 1400, 6000, -1,
                     {{0.15f, 0.27f, 0.38f, 0.24f}, {0.35f, 0.42f, 0.40f, 0.38f}, {0.55f, 0.55f, 0.54f, 0.54f},
                      {1.0f, 0.96f, 0.97f, 1.0f}}});
        r.push_back({"islands", 5505, 257, 6000, 300, 6000, 0.2f,
                     {{0.19f, 0.60f, 0.58f, 0.42f}, {0.24f, 0.90f, 0.84f, 0.62f}, {0.5f, 0.28f, 0.58f, 0.22f},
                      {0.75f, 0.22f, 0.45f, 0.18f}, {1.0f, 0.45f, 0.42f, 0.38f}}});
        Recipe open{"free_flight", 6606, 257, 12000, 900, 12000, -1,
                    {{0.12f, 0.48f, 0.56f, 0.30f}, {0.35f, 0.36f, 0.54f, 0.25f}, {0.6f, 0.44f, 0.42f, 0.36f},
                     {0.8f, 0.52f, 0.50f, 0.48f}, {1.0f, 0.95f, 0.95f, 0.97f}}};
        // The airport: a strip 3 km long and 400 m wide across the middle, along z.
        open.hasStrip = true;
        // The last value, the strip's height, is not known until the heights exist; WriteAll sets
        // it on its own copy.
        open.strip = {5800, 4500, 6200, 7500, 0.0f};
        r.push_back(open);
        return r;
    }();
    return recipes;
}

const Terrains::Recipe& Terrains::Named(const std::string& name) {
    for (const Recipe& r : All()) {
        if (r.name == name) return r;
    }
    throw std::runtime_error("no terrain named " + name);
}

// seed is separate from recipe.seed, so one recipe can give other landscapes; WriteAll passes the
// recipe's own.
std::vector<float> Terrains::Heights(const Recipe& recipe, std::uint64_t seed) {
    const Noise noise(seed);
    const int n = recipe.resolution;
    const auto islands = PlaceIslands(seed);
    std::vector<float> heights(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // Dividing by n - 1 puts the first and last samples on the map's edges, so resolution
            // must be at least 2.
            const float u = static_cast<float>(x) / static_cast<float>(n - 1);
            const float v = static_cast<float>(z) / static_cast<float>(n - 1);
            float h = 0;
            // A name that matches none of these gets OpenCountry, as free_flight does.
            if (recipe.name == "coast") h = Coast(noise, u, v, recipe.seaLevel);
            else if (recipe.name == "city_valley") h = CityValley(noise, u, v);
            else if (recipe.name == "desert_canyons") h = DesertCanyons(noise, u, v);
            else if (recipe.name == "snowy_mountains") h = SnowyMountains(noise, u, v);
            else if (recipe.name == "islands") h = Islands(noise, islands, u, v, recipe.seaLevel);
            else h = OpenCountry(noise, u, v);
            heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)] = std::clamp(h, 0.0f, 1.0f);
        }
    }
    if (recipe.hasStrip) {
        // Flat to the strip's edge (every sample inside at one height), eased into the land around.
        const Strip& s = recipe.strip;
        const float cellX = recipe.sizeX / static_cast<float>(n - 1), cellZ = recipe.sizeZ / static_cast<float>(n - 1);
        // The sample nearest the strip's middle sets the level: 12000 over 256 cells is 46.875
        // each, so 6000 falls on sample 128.
        const int cx = static_cast<int>(std::lround((s.x0 + s.x1) * 0.5f / cellX));
        const int cz = static_cast<int>(std::lround((s.z0 + s.z1) * 0.5f / cellZ));
        const float level = heights[static_cast<std::size_t>(cz) * static_cast<std::size_t>(n) + static_cast<std::size_t>(cx)];
        const float margin = 800.0f;
        for (int z = 0; z < n; ++z) {
            for (int x = 0; x < n; ++x) {
                const float px = static_cast<float>(x) * cellX, pz = static_cast<float>(z) * cellZ;
                // Distance outside the strip along the farther axis, 0 inside. At 400, half the
                // margin, the ground lies halfway between the level and its own height; from 800
                // on it keeps its own shape.
                const float out = std::max({s.x0 - px, px - s.x1, s.z0 - pz, pz - s.z1, 0.0f});
                const float keep = Smoothstep(0.0f, margin, out);
                float& h = heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)];
                h = out <= 0 ? level : Lerp(level, h, keep);
            }
        }
    }
    return heights;
}

// Needs strip.height set already: straight from All it is 0, and the runway and tower would be
// placed at y = 0.
std::string Terrains::PrefabJson(const Recipe& recipe) {
    const nlohmann::json size = {recipe.sizeX, recipe.sizeY, recipe.sizeZ};
    const std::string heightmap = "terrains/" + recipe.name + ".pgm";
    // The JSON object sorts its keys, so the one starting with // comes out at the top of the
    // file.
    nlohmann::json root = {
        {"// about", "Generated by tools/contentgen from seed " + std::to_string(recipe.seed) +
                         "; the ground starts at this object's origin and spans +x and +z."},
        {"name", "Terrain"},
        {"components",
         {{{"type", "TerrainRenderer"}, {"size", size}, {"bands", Bands(recipe)}, {"heightmap", heightmap}},
          {{"type", "TerrainCollider"}, {"size", size}, {"heightmap", heightmap}}}},
    };
    nlohmann::json children = nlohmann::json::array();
    if (recipe.seaLevel >= 0) {
        // The sea reaches past the ground's edges, so the horizon is water, not a cliff.
        children.push_back({{"name", "Sea"},
                            {"transform", {{"position", {recipe.sizeX * 0.5f, recipe.seaLevel * recipe.sizeY, recipe.sizeZ * 0.5f}}}},
                            {"components",
                             {{{"type", "WaterRenderer"}, {"size", {recipe.sizeX * 3.0f, 0.0f, recipe.sizeZ * 3.0f}}, {"resolution", 96}}}}});
    }
    if (recipe.hasStrip) {
        const Strip& s = recipe.strip;
        const float y = s.height * recipe.sizeY;
        children.push_back({{"name", "Runway"},
                            {"transform", {{"position", {(s.x0 + s.x1) * 0.5f, y, (s.z0 + s.z1) * 0.5f}}}},
                            {"components", {{{"type", "MeshRenderer"}, {"mesh", "meshes/airport/runway.json"}}}}});
        // 60 inside the strip's edge, so the tower stands on the flattened ground.
        children.push_back({{"name", "Tower"},
                            {"transform", {{"position", {s.x1 - 60.0f, y, (s.z0 + s.z1) * 0.5f}}}},
                            {"components", {{{"type", "MeshRenderer"}, {"mesh", "meshes/airport/control_tower.json"}}}}});
    }
    if (!children.empty()) root["children"] = children;
    return root.dump(1);
}

int Terrains::WriteAll(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "terrains");
    std::filesystem::create_directories(folder / "prefabs" / "terrains");
    // A copy, as the shared list is const and strip.height must be set before PrefabJson reads it.
    for (Recipe recipe : All()) {
        const std::vector<float> heights = Heights(recipe, recipe.seed);
        if (recipe.hasStrip) {
            // One cell size serves both axes, which needs sizeX equal to sizeZ. The indices must
            // match those in Heights, where the level was taken.
            const float cell = recipe.sizeX / static_cast<float>(recipe.resolution - 1);
            const int cx = static_cast<int>(std::lround((recipe.strip.x0 + recipe.strip.x1) * 0.5f / cell));
            const int cz = static_cast<int>(std::lround((recipe.strip.z0 + recipe.strip.z1) * 0.5f / cell));
            // What the file holds, after rounding to 16 bits, so the runway sits on the ground exactly.
            recipe.strip.height = std::round(heights[static_cast<std::size_t>(cz * recipe.resolution + cx)] * 65535.0f) / 65535.0f;
        }
        const std::vector<std::uint8_t> pgm = engine::Heightmap::EncodePgm(recipe.resolution, heights);
        WriteBytes(folder / "terrains" / (recipe.name + ".pgm"), pgm.data(), pgm.size());
        const std::string prefab = PrefabJson(recipe);
        WriteBytes(folder / "prefabs" / "terrains" / (recipe.name + ".json"), prefab.data(), prefab.size());
    }
    return static_cast<int>(All().size());
}

}  // namespace contentgen

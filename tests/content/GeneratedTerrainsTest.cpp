// Seeded terrains: the same seed gives the same bytes; the files load as heightmaps for the
// renderer and the collider; each look has what its level needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/assets/Heightmap.h"
#include "engine/assets/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/WaterRenderer.h"
#include "tests/support/TestWorld.h"
#include "tools/contentgen/Terrains.h"

namespace {

using contentgen::Terrains;
using engine::Heightmap;
using testing_support::TestWorld;

// Recomputes each terrain's samples from its recipe and seed and holds everything else against
// them. The samples are row by row, z * resolution + x, with heights as fractions from 0 to 1 that
// sizeY scales. Encoded as PGM, they must equal the file in the generated content; as numbers,
// they must show the sea, strip or level floor; and through the prefab, they must match what a
// physics ray hits and what the renderer's mesh holds. The expected values come from the generator
// itself, so content built from older recipes fails here.
std::vector<std::uint8_t> Bytes(const Terrains::Recipe& recipe, std::uint64_t seed) {
    return Heightmap::EncodePgm(recipe.resolution, Terrains::Heights(recipe, seed));
}

TEST(GeneratedTerrains, TheSameSeedGivesTheSameBytesAndAnotherSeedOtherGround) {
    // A pinned count: adding or removing a recipe means changing it here.
    ASSERT_EQ(Terrains::All().size(), 6u);
    for (const Terrains::Recipe& recipe : Terrains::All()) {
        SCOPED_TRACE(recipe.name);
        const auto first = Bytes(recipe, recipe.seed);
        EXPECT_EQ(first, Bytes(recipe, recipe.seed));
        EXPECT_NE(first, Bytes(recipe, recipe.seed + 1));
        // The build's file is what this seed makes.
        std::ifstream in(TestWorld::GeneratedContent() / "terrains" / (recipe.name + ".pgm"), std::ios::binary);
        // A file that cannot be opened reads as an empty vector, so a missing terrain fails the
        // comparison below instead of passing.
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(file, first);
    }
}

TEST(GeneratedTerrains, EachLookHasWhatItsLevelNeeds) {
    for (const Terrains::Recipe& recipe : Terrains::All()) {
        SCOPED_TRACE(recipe.name);
        const std::vector<float> h = Terrains::Heights(recipe, recipe.seed);
        const auto [low, high] = std::minmax_element(h.begin(), h.end());
        EXPECT_GE(*low, 0.0f);
        EXPECT_LE(*high, 1.0f);
        EXPECT_GT(*high - *low, 0.2f);  // hills, canyons or peaks: never a flat sheet
        // A negative sea level marks a look without a sea.
        if (recipe.seaLevel >= 0) {
            // Sea and land both, with a beach: ground just above the water line.
            const auto count = [&](float from, float to) {
                return std::count_if(h.begin(), h.end(), [&](float v) { return v >= from && v < to; });
            };
            EXPECT_GT(count(0.0f, recipe.seaLevel), static_cast<long>(h.size() / 10));
            // The range leaves out its upper end, so 2.0, above the highest possible height, makes
            // sure samples at exactly 1.0 are counted.
            EXPECT_GT(count(recipe.seaLevel, 2.0f), static_cast<long>(h.size() / 10));
            EXPECT_GT(count(recipe.seaLevel, recipe.seaLevel + 0.03f), 0);
        }
    }
    // The open map's airport strip is level from end to end.
    const Terrains::Recipe& open = Terrains::Named("free_flight");
    ASSERT_TRUE(open.hasStrip);
    const std::vector<float> h = Terrains::Heights(open, open.seed);
    // A row of n samples spans n - 1 cells: 5 samples over 100 units lie 25 apart, not 20.
    const float cell = open.sizeX / static_cast<float>(open.resolution - 1);
    std::vector<float> inside;
    for (int z = 0; z < open.resolution; ++z) {
        for (int x = 0; x < open.resolution; ++x) {
            const float px = static_cast<float>(x) * cell, pz = static_cast<float>(z) * cell;
            if (px >= open.strip.x0 && px <= open.strip.x1 && pz >= open.strip.z0 && pz <= open.strip.z1) {
                inside.push_back(h[static_cast<std::size_t>(z * open.resolution + x)]);
            }
        }
    }
    // Also keeps the line below from reading through the end iterator of an empty vector.
    ASSERT_GT(inside.size(), 100u);
    // Lowest equal to highest, with no tolerance, means every sample on the strip has the same
    // height.
    EXPECT_EQ(*std::min_element(inside.begin(), inside.end()), *std::max_element(inside.begin(), inside.end()));
    // The city valley's floor is level too, around the middle.
    const Terrains::Recipe& city = Terrains::Named("city_valley");
    const std::vector<float> c = Terrains::Heights(city, city.seed);
    const int mid = city.resolution / 2;
    // Walks a diagonal through the middle, nine samples from row mid - 20, column mid + 20 to row
    // mid + 20, column mid - 20, so both axes are covered in one loop. The resolution must be at
    // least 41 for the indexes to stay inside.
    for (int d = -20; d <= 20; d += 5) {
        EXPECT_FLOAT_EQ(c[static_cast<std::size_t>((mid + d) * city.resolution + mid - d)],
                        c[static_cast<std::size_t>(mid * city.resolution + mid)]);
    }
}

TEST(GeneratedTerrains, ThePrefabsGroundTheColliderAndTheRendererOnTheHeightmap) {
    TestWorld world;
    for (const Terrains::Recipe& recipe : Terrains::All()) {
        SCOPED_TRACE(recipe.name);
        engine::GameObject* prefab = world.scenes().prefabs().Get("terrains/" + recipe.name);
        ASSERT_NE(prefab, nullptr);
        // Placed away from the origin, with a different offset on each axis, so a collider that
        // ignored its transform would miss the heights expected below.
        engine::GameObject* ground =
            engine::Object::Instantiate(prefab, engine::Vector3(-100, -20, 50), engine::Quaternion::identity);
        auto* collider = ground->GetComponent<engine::TerrainCollider>();
        auto* renderer = ground->GetComponent<engine::TerrainRenderer>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(collider->heightmap, nullptr);
        EXPECT_EQ(collider->heightmap, renderer->heightmap);  // one copy of the samples, shared
        const int n = collider->heightmap->resolution();
        EXPECT_EQ(n, recipe.resolution);
        const std::vector<float> expected = Terrains::Heights(recipe, recipe.seed);
        // A ray down onto a sample lands at that sample's height, to the file's 16-bit precision.
        const int sx = n / 3, sz = (2 * n) / 3;
        // The sample is a third of the way along x and two thirds along z, so swapped axes would
        // read another sample: with n = 100 it is column 33, row 66.
        const float cell = recipe.sizeX / static_cast<float>(n - 1);
        const engine::Vector3 above(-100 + static_cast<float>(sx) * cell, 5000, 50 + static_cast<float>(sz) * cell);
        const auto hit = engine::Physics::Raycast(above, engine::Vector3::down, 10000);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, collider);
        // World height is the ground's own -20 plus the fraction times sizeY: a sample of 0.5 with
        // a sizeY of 400 is hit at 180.
        EXPECT_NEAR(hit->point.y, -20 + expected[static_cast<std::size_t>(sz * n + sx)] * recipe.sizeY, 0.05f);
        // The renderer builds two triangles a cell from the same samples, two vertices a sample.
        const engine::Mesh* mesh = renderer->ResolveMesh(world.render().meshes());
        ASSERT_NE(mesh, nullptr);
        // For n = 3 there are 2 by 2 cells, so 8 triangles, and 18 vertices for the 9 samples.
        EXPECT_EQ(mesh->triangleCount(), static_cast<std::size_t>((n - 1) * (n - 1) * 2));
        EXPECT_EQ(mesh->vertices.size(), static_cast<std::size_t>(n * n * 2));
        float top = 0;
        for (const engine::MeshVertex& v : mesh->vertices) top = std::max(top, v.position.y);
        // Mesh vertices are in the terrain's own space, so the -20 of the placed ground does not
        // enter here, unlike in the ray's hit and the sea's position.
        EXPECT_NEAR(top, *std::max_element(expected.begin(), expected.end()) * recipe.sizeY, 0.05f);
        // A sea where the look has one, at its level.
        engine::Transform* sea = ground->transform()->Find("Sea");
        EXPECT_EQ(sea != nullptr, recipe.seaLevel >= 0);
        if (sea) {
            EXPECT_NE(sea->gameObject()->GetComponent<engine::WaterRenderer>(), nullptr);
            EXPECT_NEAR(sea->position().y, -20 + recipe.seaLevel * recipe.sizeY, 1e-3f);
        }
        // Every recipe is placed at the same spot, so this ground has to be gone before the next
        // pass, or its collider could take the next ray.
        engine::Object::DestroyImmediate(ground);
    }
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST(GeneratedTerrains, TheRunwayLiesOnTheStrip) {
    TestWorld world;
    engine::GameObject* ground = engine::Object::Instantiate(world.scenes().prefabs().Get("terrains/free_flight"));
    engine::Transform* runway = ground->transform()->Find("Runway");
    ASSERT_NE(runway, nullptr);
    world.Step(1);
    const engine::Vector3 at = runway->position();
    // Starts 100 above the runway's origin and takes the first collider below it; the hit must lie
    // within 0.05 of that origin, so a runway that floats or is buried fails.
    const auto hit = engine::Physics::Raycast(at + engine::Vector3(0, 100, 0), engine::Vector3::down, 1000);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, at.y, 0.05f);
}

}  // namespace

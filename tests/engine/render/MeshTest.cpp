#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/TerrainRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Every face of a closed convex shape faces away from its middle, and winds clockwise seen from
// outside (the renderer culls the rest).
TEST(Meshes, ProceduralShapesFaceOutwardAndWindTheSameWay) {
    TestWorld world;
    ResourceCache cache(ContentPaths(world.temp().path()));
    for (const char* shape : {"box", "sphere", "cylinder", "cone", "wedge"}) {
        const auto mesh = cache.Load<const Mesh>(shape);
        ASSERT_GT(mesh->triangleCount(), 0u) << shape;
        Vector3 middle;
        for (const MeshVertex& v : mesh->vertices) middle += v.position;
        middle /= static_cast<float>(mesh->vertices.size());
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const MeshVertex& a = mesh->vertices[mesh->indices[i]];
            const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
            const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
            const Vector3 centroid = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(Vector3::Dot(a.normal, centroid - middle), 0) << shape << " face " << i / 3;
            EXPECT_GT(Vector3::Dot(Vector3::Cross(b.position - a.position, c.position - a.position), a.normal), 0)
                << shape;
        }
        EXPECT_LE(mesh->boundsRadius(), 0.8661f) << shape;
    }
    EXPECT_EQ(cache.Load<const Mesh>("plane")->triangleCount(), 2u);
}

TEST(Meshes, EqualPartListsShareOneMeshAndMeshFilesLoadFromContent) {
    TestWorld world;
    std::filesystem::create_directories(world.temp().path() / "meshes" / "jets");
    std::ofstream(world.temp().path() / "meshes" / "jets" / "dart.json")
        << R"({"parts": [{"shape": "box", "scale": [1, 0.5, 4], "color": "#808080"},
                          {"shape": "wedge", "position": [0, 0, -2], "color": [1, 0, 0], "emission": 0.5}]})";
    std::ofstream(world.temp().path() / "meshes" / "bad.json") << R"({"parts": [{"shape": "blob"}]})";
    MeshLibrary library;
    ResourceCache cache(ContentPaths(world.temp().path()));
    MeshPart body;
    body.scale = Vector3(2, 1, 1);
    MeshPart nose;
    nose.shape = "cone";
    nose.color = Color::red;
    EXPECT_EQ(library.Composite({body, nose}), library.Composite({body, nose}));
    EXPECT_NE(library.Composite({body, nose}), library.Composite({body}));

    const auto dart = cache.Load<const Mesh>("meshes/jets/dart.json");
    EXPECT_EQ(dart->triangleCount(), 12u + 8u);
    EXPECT_EQ(dart->vertices.back().color, Color32(255, 0, 0, 128));  // emission rides in alpha
    EXPECT_EQ(cache.Load<const Mesh>("meshes/jets/dart.json"), dart);
    EXPECT_EQ(cache.Load<const Mesh>("meshes/bad.json"), MeshLibrary::Missing());
    EXPECT_EQ(cache.Load<const Mesh>("meshes/nowhere.json"), MeshLibrary::Missing());
    EXPECT_EQ(cache.Load<const Mesh>("meshes/bad.json"), MeshLibrary::Missing());
    EXPECT_EQ(world.log().Count("Mesh 'meshes/bad.json'"), 1);
    EXPECT_TRUE(world.log().Contains("unknown shape 'blob'"));
    EXPECT_EQ(world.log().Count("Mesh 'meshes/nowhere.json'"), 1);
}

TEST(Meshes, TerrainFollowsTheHeightfieldAndColoursFacesByHeightBand) {
    TestWorld world;
    MeshLibrary library;
    GameObject* ground = GameObject::Create("Ground");
    auto* terrain = ground->AddComponent<TerrainRenderer>();
    terrain->resolution = 3;
    terrain->size = Vector3(20, 10, 20);
    terrain->heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};  // a peak in the middle
    terrain->bands = {{0.2f, Color::blue}, {1.0f, Color::white}};
    const Mesh* mesh = terrain->ResolveMesh(library);
    ASSERT_EQ(mesh->triangleCount(), 8u);
    float highest = 0;
    for (const MeshVertex& v : mesh->vertices) {
        highest = std::max(highest, v.position.y);
        EXPECT_GT(v.normal.y, 0);
    }
    EXPECT_FLOAT_EQ(highest, 10);
    EXPECT_EQ(mesh->vertices.front().color.b, 255);  // every face touches the peak: mean height 1/3
    EXPECT_GT(mesh->vertices.front().color.r, 200);
}

// The ground's faces share corners: each face's last vertex carries its own normal (the lit shader
// takes a face's colour from there), and no two faces end on the same vertex.
TEST(Meshes, TerrainFacesEndOnAVertexOfTheirOwnWithTheirNormal) {
    TestWorld world;
    MeshLibrary library;
    auto* terrain = GameObject::Create("Ground")->AddComponent<TerrainRenderer>();
    terrain->resolution = 5;
    terrain->size = Vector3(40, 10, 40);
    terrain->heights.assign(25, 0.0f);
    for (std::size_t i = 0; i < terrain->heights.size(); ++i)
        terrain->heights[i] = static_cast<float>(i * 7 % 5) / 5.0f;
    const Mesh* mesh = terrain->ResolveMesh(library);
    ASSERT_EQ(mesh->triangleCount(), 32u);
    EXPECT_EQ(mesh->vertices.size(), 50u);
    std::vector<bool> taken(mesh->vertices.size(), false);
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const MeshVertex& a = mesh->vertices[mesh->indices[i]];
        const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
        const MeshVertex& last = mesh->vertices[mesh->indices[i + 2]];
        EXPECT_FALSE(taken[mesh->indices[i + 2]]) << "face " << i / 3;
        taken[mesh->indices[i + 2]] = true;
        const Vector3 normal = Vector3::Cross(b.position - a.position, last.position - a.position).normalized();
        EXPECT_GT(normal.y, 0) << "face " << i / 3;
        EXPECT_NEAR(Vector3::Dot(normal, last.normal), 1.0f, 1e-4f) << "face " << i / 3;
    }
}

// A 65-sample ground is four chunks of 32 x 32 cells: near the eye each is the whole mesh's faces of
// its square plus a skirt; far away a chunk thins to half and then a quarter of the faces, and
// every piece still spans its square, edge to edge.
TEST(Meshes, TerrainIsDrawnInChunksThatThinOutWithDistance) {
    TestWorld world;
    auto* terrain = GameObject::Create("Ground")->AddComponent<TerrainRenderer>();
    terrain->resolution = 65;
    terrain->size = Vector3(640, 50, 640);  // cells of 10 m
    terrain->heights.assign(65 * 65, 0.0f);
    for (std::size_t i = 0; i < terrain->heights.size(); ++i) terrain->heights[i] = static_cast<float>(i % 7) / 7.0f;
    MeshLibrary library;
    const std::size_t whole = terrain->ResolveMesh(library)->triangleCount();
    ASSERT_EQ(whole, 64u * 64u * 2u);
    struct Case {
        Vector3 eye;
        std::size_t segments;  // along a chunk's side
    };
    const Case cases[] = {{{320, 100, 320}, 32}, {{320, 100, 2600}, 16}, {{320, 100, 6000}, 8}};
    for (const Case& c : cases) {
        std::vector<const Mesh*> pieces;
        ASSERT_TRUE(terrain->ResolvePieces(c.eye, pieces));
        ASSERT_EQ(pieces.size(), 4u);
        for (const Mesh* piece : pieces) {
            // Two faces a cell, and a skirt of two faces along each segment of the four edges.
            EXPECT_EQ(piece->triangleCount(), 2 * c.segments * c.segments + 8 * c.segments);
            float lowX = 1e9f, highX = -1e9f;
            for (const MeshVertex& v : piece->vertices) {
                lowX = std::min(lowX, v.position.x);
                highX = std::max(highX, v.position.x);
            }
            EXPECT_FLOAT_EQ(highX - lowX, 320);
        }
    }
}

}  // namespace

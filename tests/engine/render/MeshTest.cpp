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
// outside (the renderer culls the rest); its normal is on its last vertex.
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
            EXPECT_GT(Vector3::Dot(c.normal, centroid - middle), 0) << shape << " face " << i / 3;
            EXPECT_GT(Vector3::Dot(Vector3::Cross(b.position - a.position, c.position - a.position), c.normal), 0)
                << shape;
        }
        EXPECT_LE(mesh->boundsRadius(), 0.8661f) << shape;
    }
    EXPECT_EQ(cache.Load<const Mesh>("plane")->triangleCount(), 2u);
}

// Sharing corners keeps every face where it was, wound the same way, with its own normal and colour
// on its last vertex, in the same order; only the vertices get fewer.
TEST(Meshes, SharedCornersKeepEveryFaceItsPlaceWindingAndLook) {
    auto parts = [](std::initializer_list<std::pair<const char*, Color32>> shapes) {
        auto mesh = std::make_unique<Mesh>();
        MeshBuilder builder(*mesh);
        float x = 0;
        for (const auto& [shape, color] : shapes) {
            builder.SetTransform(Matrix4x4::TRS(Vector3(x, 0, 0), Quaternion::identity, Vector3(1, 2, 1)));
            builder.SetColor(color);
            builder.AddShape(shape);
            x += 1;  // each part touches the one before: corners in common, colours not
        }
        return mesh;
    };
    const Color32 red(200, 0, 0, 0), lamp(255, 220, 120, 255);
    struct Case {
        const char* what;
        std::unique_ptr<Mesh> mesh;
        std::size_t mostVertices;
    };
    Case cases[] = {
        {"box", parts({{"box", red}}), 14},
        {"wedge", parts({{"wedge", red}}), 10},
        {"sphere", parts({{"sphere", red}}), 12 * 14},
        {"cylinder", parts({{"cylinder", red}}), 3 * 12 + 2},
        {"boxes side by side", parts({{"box", red}, {"box", lamp}, {"box", red}}), 3 * 14},
        {"box, cone and box", parts({{"box", red}, {"cone", lamp}, {"box", lamp}}), 2 * 14 + 2 * 12 + 1},
    };
    for (Case& c : cases) {
        const std::vector<MeshVertex> vertices = c.mesh->vertices;
        const std::vector<std::uint32_t> indices = c.mesh->indices;
        c.mesh->ShareCorners();
        const Mesh& after = *c.mesh;
        ASSERT_EQ(after.indices.size(), indices.size()) << c.what;
        EXPECT_LE(after.vertices.size(), c.mostVertices) << c.what;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const MeshVertex* was[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
            const MeshVertex* is[3] = {&after.vertices[after.indices[i]], &after.vertices[after.indices[i + 1]],
                                       &after.vertices[after.indices[i + 2]]};
            // The same corners in the same turning order, perhaps starting elsewhere.
            int start = -1;
            for (int k = 0; k < 3; ++k)
                if (is[0]->position == was[k]->position && is[1]->position == was[(k + 1) % 3]->position &&
                    is[2]->position == was[(k + 2) % 3]->position)
                    start = k;
            EXPECT_NE(start, -1) << c.what << " face " << i / 3;
            EXPECT_EQ(is[2]->normal, was[2]->normal) << c.what << " face " << i / 3;
            EXPECT_EQ(is[2]->color, was[2]->color) << c.what << " face " << i / 3;
        }
    }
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

// Curved meshes have a far version with fewer facets and the same bounds, so it is culled alike;
// meshes of boxes and wedges have none.
TEST(Meshes, CurvedMeshesHaveAFarVersionWithFewerTrianglesAndTheSameBounds) {
    TestWorld world;
    ResourceCache cache(ContentPaths(world.temp().path()));
    MeshLibrary library;
    MeshPart trunk;
    trunk.shape = "cylinder";
    trunk.scale = Vector3(0.4f, 3, 0.4f);
    MeshPart crown;
    crown.shape = "sphere";
    crown.position = Vector3(0, 3, 0);
    crown.scale = Vector3(3, 3, 3);
    MeshPart wall;
    wall.scale = Vector3(4, 2, 1);
    struct Case {
        const char* what;
        std::shared_ptr<const Mesh> mesh;
        bool hasFar;
    };
    const Case cases[] = {
        {"sphere", cache.Load<const Mesh>("sphere"), true},  {"cylinder", cache.Load<const Mesh>("cylinder"), true},
        {"cone", cache.Load<const Mesh>("cone"), true},      {"box", cache.Load<const Mesh>("box"), false},
        {"wedge", cache.Load<const Mesh>("wedge"), false},   {"tree of parts", library.Composite({trunk, crown}), true},
        {"wall of parts", library.Composite({wall}), false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.mesh->far != nullptr, c.hasFar) << c.what;
        if (!c.hasFar) continue;
        const Mesh& far = *c.mesh->far;
        EXPECT_LT(far.triangleCount() * 2, c.mesh->triangleCount() + 1) << c.what;
        EXPECT_GT(far.triangleCount(), 0u) << c.what;
        EXPECT_EQ(far.boundsCentre(), c.mesh->boundsCentre()) << c.what;
        EXPECT_EQ(far.boundsRadius(), c.mesh->boundsRadius()) << c.what;
        EXPECT_EQ(far.far, nullptr) << c.what;
        // Every far vertex lies within the near mesh's sphere: the far shape is not larger.
        for (const MeshVertex& v : far.vertices)
            EXPECT_LE((v.position - c.mesh->boundsCentre()).magnitude(), c.mesh->boundsRadius() + 1e-4f) << c.what;
    }
    EXPECT_EQ(cache.Load<const Mesh>("sphere")->triangleCount(), 12u * 14u);
    EXPECT_EQ(cache.Load<const Mesh>("sphere")->far->triangleCount(), 6u * 6u);
}

// A mesh turns far when its largest curved part would show under 12 pixels in radius: a lone curve
// at 12 pixels, a mast lamp on a tower when the whole tower is still large on screen.
TEST(Meshes, TheFarVersionTakesOverWhenTheLargestCurvedPartShowsSmall) {
    TestWorld world;
    ResourceCache cache(ContentPaths(world.temp().path()));
    MeshLibrary library;
    MeshPart tower;
    tower.position = Vector3(0, 20, 0);
    tower.scale = Vector3(12, 40, 12);
    MeshPart lamp;
    lamp.shape = "sphere";
    lamp.position = Vector3(3, 41, 3);
    lamp.scale = Vector3(1, 1, 1);  // radius 0.5
    MeshPart bigLamp = lamp;
    bigLamp.scale = Vector3(4, 4, 4);  // radius 2
    MeshPart ball;
    ball.shape = "sphere";
    ball.scale = Vector3(6, 6, 6);
    struct Case {
        const char* what;
        std::shared_ptr<const Mesh> mesh;
        float curveRadius;  // of the largest curved part
    };
    const Case cases[] = {
        {"built-in sphere", cache.Load<const Mesh>("sphere"), 0.5f},
        {"sphere of parts", library.Composite({ball}), 3},
        {"tower with a lamp", library.Composite({tower, lamp}), 0.5f},
        {"tower with two lamps", library.Composite({tower, lamp, bigLamp}), 2},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.mesh->far, nullptr) << c.what;
        const float expected = 12 * c.mesh->boundsRadius() / c.curveRadius;
        EXPECT_NEAR(c.mesh->farBelowPixels, expected, expected * 0.01f) << c.what;
        EXPECT_EQ(&c.mesh->ForScreenRadius(expected * 1.02f), c.mesh.get()) << c.what;
        EXPECT_EQ(&c.mesh->ForScreenRadius(expected * 0.98f), c.mesh->far.get()) << c.what;
    }
    EXPECT_GT(library.Composite({tower, lamp})->farBelowPixels, 400);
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

// Pieces of a ground: the chunks' faces, two a cell at their detail, and the skirts, two faces along
// each segment of one edge.
struct Pieces {
    std::vector<std::size_t> bodies, skirts;  // triangles of each
};

Pieces Resolve(TerrainRenderer& terrain, const Vector3& eye, float pixelsPerMetre) {
    std::vector<const Mesh*> meshes;
    EXPECT_TRUE(terrain.ResolvePieces({eye, pixelsPerMetre}, meshes));
    Pieces pieces;
    for (const Mesh* mesh : meshes) {
        float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
        for (const MeshVertex& v : mesh->vertices) {
            lowX = std::min(lowX, v.position.x);
            highX = std::max(highX, v.position.x);
            lowZ = std::min(lowZ, v.position.z);
            highZ = std::max(highZ, v.position.z);
        }
        // A chunk's faces span its square; a skirt lies along one edge.
        const bool body = highX - lowX > 1 && highZ - lowZ > 1;
        (body ? pieces.bodies : pieces.skirts).push_back(mesh->triangleCount());
    }
    return pieces;
}

// The detail a chunk is drawn at: coarser while its faces stay within kFacePixels on screen, or, near
// the eye, while the coarser faces stray from the full-detail ground by under kStrayPixels; a smaller
// screen coarsens sooner.
TEST(Meshes, TerrainChunksTakeTheCoarsestDetailTheirFacesShowWithin) {
    struct Case {
        float distance, cell;
        float stray[TerrainRenderer::kDetails];
        float pixelsPerMetre;
        int detail;
    };
    const Case cases[] = {
        {100, 10, {0, 5, 10, 20}, 623, 0},       // rough and near: every face
        {1300, 10, {0, 50, 50, 50}, 623, 1},     // faces of two cells are 9.6 pixels there
        {2600, 10, {0, 50, 50, 50}, 623, 2},     // of four cells, 9.6
        {5000, 10, {0, 50, 50, 50}, 623, 3},     // of eight, 10.0
        {1100, 10, {0, 50, 50, 50}, 623, 0},     // two cells would be 11.3 pixels
        {1100, 10, {0, 50, 50, 50}, 520, 1},     // on a screen of 600 lines, 9.5
        {50, 10, {0, 0, 0, 0}, 623, 3},          // flat: the coarsest faces lie on the ground
        {100, 10, {0, 0.05f, 0.2f, 1}, 623, 1},  // half detail strays 0.3 pixels, a quarter 1.2
        {100, 10, {0, 5, 10, 20}, 0, 0},         // no view size: every face
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerrainRenderer::DetailFor(c.distance, c.cell, c.stray, c.pixelsPerMetre), c.detail)
            << "at " << c.distance << " m, " << c.pixelsPerMetre << " pixels a metre at one metre";
    }
}

// A rough ground of two by two chunks: near the eye each is every face of its square; far away the
// faces grow to two, four and eight cells. All at one detail, the chunks meet sample for sample and
// only the ground's border has skirts.
TEST(Meshes, TerrainIsDrawnInChunksThatThinOutWithDistance) {
    constexpr int k = TerrainRenderer::kChunkCells;
    constexpr float side = 2 * k * 10.0f;  // cells of 10 m
    TestWorld world;
    auto* terrain = GameObject::Create("Ground")->AddComponent<TerrainRenderer>();
    terrain->resolution = 2 * k + 1;
    terrain->size = Vector3(side, 50, side);
    terrain->heights.assign(static_cast<std::size_t>((2 * k + 1) * (2 * k + 1)), 0.0f);
    for (std::size_t i = 0; i < terrain->heights.size(); ++i) terrain->heights[i] = static_cast<float>(i % 7) / 7.0f;
    MeshLibrary library;
    const std::size_t whole = terrain->ResolveMesh(library)->triangleCount();
    ASSERT_EQ(whole, 2u * k * 2 * k * 2);
    // Faces of 2, 4 and 8 cells (20, 40 and 80 m) show under 10 pixels beyond 1246, 2492 and 4984 m.
    struct Case {
        float beyond;          // metres from the ground's far edge
        std::size_t segments;  // along a chunk's side
    };
    const Case cases[] = {{-side / 2, k}, {1500, k / 2}, {3000, k / 4}, {6000, k / 8}};
    for (const Case& c : cases) {
        const Pieces pieces = Resolve(*terrain, Vector3(side / 2, 100, side + c.beyond), 623.0f);
        ASSERT_EQ(pieces.bodies.size(), 4u);
        for (std::size_t body : pieces.bodies) EXPECT_EQ(body, 2 * c.segments * c.segments) << c.segments;
        ASSERT_EQ(pieces.skirts.size(), 8u) << c.segments;
        for (std::size_t skirt : pieces.skirts) EXPECT_EQ(skirt, 2 * c.segments) << c.segments;
    }
}

// Half the ground flat, half rough: beside the eye the flat chunks are drawn in their coarsest faces,
// which lie on the ground, and the rough ones in every face; skirts hang where the two meet, lit as
// the ground just inside them.
TEST(Meshes, FlatGroundIsDrawnCoarseBesideTheEyeAndSkirtsHangWhereDetailsMeet) {
    constexpr int k = TerrainRenderer::kChunkCells;
    constexpr int samples = 2 * k + 1;
    TestWorld world;
    auto* terrain = GameObject::Create("Ground")->AddComponent<TerrainRenderer>();
    terrain->resolution = samples;
    terrain->size = Vector3(2 * k * 10.0f, 50, 2 * k * 10.0f);
    terrain->heights.assign(static_cast<std::size_t>(samples * samples), 0.3f);
    for (int z = 0; z < samples; ++z) {
        for (int x = k + 1; x < samples; ++x)
            terrain->heights[static_cast<std::size_t>(z * samples + x)] = static_cast<float>((x * 3 + z) % 7) / 7.0f;
    }
    std::vector<const Mesh*> meshes;
    ASSERT_TRUE(terrain->ResolvePieces({Vector3(k * 10.0f, 60, k * 10.0f), 623.0f}, meshes));
    const Pieces pieces = Resolve(*terrain, Vector3(k * 10.0f, 60, k * 10.0f), 623.0f);
    std::vector<std::size_t> bodies = pieces.bodies;
    std::sort(bodies.begin(), bodies.end());
    const std::size_t coarsest = 2 * (k / 8) * (k / 8), every = 2 * k * k;
    EXPECT_EQ(bodies, (std::vector<std::size_t>{coarsest, coarsest, every, every}));
    // Two border edges a chunk, and the edge each shares with a chunk at the other detail.
    EXPECT_EQ(pieces.skirts.size(), 12u);
    // Every skirt face takes the light as the level ground beside it does: its normal points up.
    for (const Mesh* mesh : meshes) {
        for (std::size_t i = 2; i < mesh->indices.size(); i += 3)
            EXPECT_GT(mesh->vertices[mesh->indices[i]].normal.y, 0);
    }
}

}  // namespace

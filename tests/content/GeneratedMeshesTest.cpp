// Every mesh, generated or written by hand, loads through the resource cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshLoader.h"
#include "tests/support/TestWorld.h"
#include "tools/contentgen/Meshes.h"

namespace {

using contentgen::Meshes;
using testing_support::TestWorld;

TEST(GeneratedMeshes, EveryMeshLoadsAndHasTriangles) {
    TestWorld world;
    std::vector<std::string> names;
    for (const Meshes::Recipe& recipe : Meshes::All()) names.push_back("meshes/" + recipe.name + ".json");
    // The hand-written ones in content/meshes too.
    const std::filesystem::path handWritten = TestWorld::ProjectContent() / "meshes";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(handWritten)) {
        if (entry.path().extension() != ".json") continue;
        // The path below the folder stays in the name, with forward slashes on every platform:
        // a/b.json becomes meshes/a/b.json.
        names.push_back("meshes/" + std::filesystem::relative(entry.path(), handWritten).generic_string());
    }
    // Fails when the folder walk added nothing, which the loop below could not notice.
    ASSERT_GT(names.size(), Meshes::All().size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto mesh = engine::ResourceCache::Get<const engine::Mesh>(name);
        ASSERT_NE(mesh, engine::MeshLibrary::Missing());
        EXPECT_FALSE(mesh->vertices.empty());
        EXPECT_GT(mesh->boundsRadius(), 0.0f);
    }
    EXPECT_TRUE(world.log().Lines().empty());
}

}  // namespace

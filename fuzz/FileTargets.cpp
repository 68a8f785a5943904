/*
 * Feeds raw bytes to one engine reader per call. The build list and the mesh are read from files,
 * so their input first goes through the shared Workspace; the other readers take the bytes from
 * memory. Results and refusal texts are dropped, because a run only has to come back normally.
 */
#include <string>
#include <vector>

#include "engine/assets/BuildList.h"
#include "engine/assets/Heightmap.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/LoadError.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshLoader.h"
#include "engine/ui/Font.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Workspace.h"

namespace fuzz {

void RunBuildList(const std::uint8_t* data, std::size_t size) {
    const Workspace& workspace = Workspace::Get();
    workspace.Write("buildlist/build.json", data, size);
    try {
        // LoadError is the accepted refusal of a bad list; an exception of another type leaves
        // this function and ends the run.
        engine::BuildList::Load(engine::ContentPaths(workspace.root() / "buildlist"));
    } catch (const engine::LoadError&) {
    }
}

void RunMesh(const std::uint8_t* data, std::size_t size) {
    const Workspace& workspace = Workspace::Get();
    workspace.Write("mesh/meshes/fuzz.json", data, size);
    // The path repeats the one written above: change both together, or the loader no longer reads
    // this input.
    const engine::ResourceFile file{"meshes/fuzz.json", workspace.root() / "mesh/meshes/fuzz.json",
                                    "content/meshes/fuzz.json"};
    engine::ResourceLoader<const engine::Mesh>::Load(file);
}

void RunHeightmap(const std::uint8_t* data, std::size_t size) {
    std::string why;
    engine::Heightmap::FromPgmBytes(std::vector<unsigned char>(data, data + size), "fuzz", why);
}

void RunWav(const std::uint8_t* data, std::size_t size) {
    std::string why;
    engine::AudioClip::FromWavBytes(std::vector<unsigned char>(data, data + size), "fuzz", why);
}

void RunImage(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> pixels;
    std::string why;
    int width = 0, height = 0;
    // Both decodes share pixels, width and height, so the 3-channel pass starts with whatever the
    // 4-channel pass left there.
    for (int channels : {4, 3}) engine::ImageFile::DecodePng(data, size, channels, width, height, pixels, why);
}

void RunFont(const std::uint8_t* data, std::size_t size) {
    engine::Font font("fuzz", std::vector<unsigned char>(data, data + size));
    // One font object serves both sizes, so the second request meets state left by the first.
    for (int pixelSize : {11, 40}) font.AtlasFor(pixelSize);
}

}  // namespace fuzz

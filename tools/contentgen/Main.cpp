// contentgen OUTPUT_DIR: makes the generated content (sounds, interface textures, terrains, meshes, the game's icon)
// and, last, a stamp file, so the build runs it again only after a failed or changed run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/contentgen/AppIcons.h"
#include "tools/contentgen/InterfaceTextures.h"
#include "tools/contentgen/Meshes.h"
#include "tools/contentgen/Sounds.h"
#include "tools/contentgen/Terrains.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: contentgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        std::filesystem::create_directories(out);
        const int sounds = contentgen::Sounds::WriteAll(out);
        const int textures = contentgen::InterfaceTextures::WriteAll(out);
        const int terrains = contentgen::Terrains::WriteAll(out);
        const int meshes = contentgen::Meshes::WriteAll(out);
        const int icons = contentgen::AppIcons::WriteAll(out);
        std::ofstream stamp(out / ".generated", std::ios::trunc);
        stamp << sounds << " sounds, " << textures << " textures, " << terrains << " terrains, " << meshes
              << " meshes, " << icons << " icons\n";
        if (!stamp) throw std::runtime_error("cannot write the stamp file");
        std::printf("contentgen: %d sounds, %d textures, %d terrains, %d meshes, %d icons in %s\n", sounds, textures,
                    terrains, meshes, icons, out.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

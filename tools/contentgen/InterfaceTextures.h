#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/contentgen/Raster.h"

namespace contentgen {

// The interface's pictures: reticles, lock markers, weapon icons, radar, logo, bars, panels.
// Written as textures/NAME.png, used in scenes as "textures/NAME.png".
class InterfaceTextures {
public:
    struct Recipe {
        std::string name;
        int width;
        int height;
        std::function<void(Raster&)> draw;
    };

    static const std::vector<Recipe>& All();
    static Raster Make(const Recipe& recipe);
    // Writes every texture under folder/textures; returns how many, throws on a write failure.
    static int WriteAll(const std::filesystem::path& folder);
};

}  // namespace contentgen

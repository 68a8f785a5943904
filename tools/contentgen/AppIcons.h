#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentgen/Raster.h"

namespace contentgen {

// The game's icon for desktop menus: a jet climbing away on its contrail over a sky-blue tile.
// Written as icons/contrail-SIZE.png for each of Sizes() and as icons/contrail.svg, drawn from the same shapes.
class AppIcons {
public:
    static const std::vector<int>& Sizes();
    static Raster Make(int size);
    static std::string Svg();
    // Writes every icon under folder/icons; returns how many files, throws on a write failure.
    static int WriteAll(const std::filesystem::path& folder);
};

}  // namespace contentgen

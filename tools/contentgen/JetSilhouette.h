#pragma once

#include <vector>

#include "tools/contentgen/Raster.h"

namespace contentgen {

// The jet seen from above, as one polygon: the logo's and the game's icon's.
class JetSilhouette {
public:
    // Nose along +x, from the tail at x = -0.5 to the nose at 0.5.
    static const std::vector<Point>& Unit();
    // Centred on (cx, cy), length long, its nose pointing at angleDegrees (0: right, 90: down, as pixels go).
    static std::vector<Point> Place(float cx, float cy, float length, float angleDegrees = 0);
};

}  // namespace contentgen

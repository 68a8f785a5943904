#pragma once

#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"

namespace engine {

// Terrain below this height (a fraction 0..1 of the terrain's height) takes this colour.
struct HeightBand {
    static void Describe(TypeInfo<HeightBand>& t);

    float height = 1;
    Color color = Color::white;
};

}  // namespace engine

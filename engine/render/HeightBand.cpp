/*
 * Adds both fields of a band to its type description, by name.
 */
#include "engine/render/HeightBand.h"

#include "engine/core/Describe.h"

namespace engine {

void HeightBand::Describe(TypeInfo<HeightBand>& t) {
    t.Field("height", &HeightBand::height);
    t.Field("color", &HeightBand::color);
}

}  // namespace engine

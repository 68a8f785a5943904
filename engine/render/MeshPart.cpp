/*
 * Binds six names to a part's fields; ReadPart in the mesh loader matches the same names by hand.
 */
#include "engine/render/MeshPart.h"

#include "engine/core/Describe.h"

namespace engine {

void MeshPart::Describe(TypeInfo<MeshPart>& t) {
    t.Field("shape", &MeshPart::shape);
    t.Field("position", &MeshPart::position);
    t.Field("rotation", &MeshPart::rotation);
    t.Field("scale", &MeshPart::scale);
    t.Field("color", &MeshPart::color);
    t.Field("emission", &MeshPart::emission);
}

}  // namespace engine

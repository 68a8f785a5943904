/*
 * Keeps the list of enabled lights through the enable and disable hooks, and takes its front entry
 * as the sun.
 */
#include "engine/render/Light.h"

#include "engine/core/Describe.h"

namespace engine {
void Light::Describe(TypeInfo<Light>& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
}

void Light::OnEnable() { List(); }
void Light::OnDisable() { Unlist(); }
Light* Light::sun() { return Enabled().empty() ? nullptr : Enabled().front(); }

}  // namespace engine

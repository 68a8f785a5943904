#include "engine/render/Light.h"

#include "engine/core/Describe.h"
#include "engine/render/ComponentList.h"

namespace engine {
namespace {

ComponentList<Light>& List() {
    static ComponentList<Light> list;
    return list;
}

}  // namespace

void Light::Describe(TypeInfo<Light>& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
}

void Light::OnEnable() { List().Add(this, slot_); }
void Light::OnDisable() { List().Remove(slot_); }
Light* Light::sun() { return List().items().empty() ? nullptr : List().items().front(); }

}  // namespace engine

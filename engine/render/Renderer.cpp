#include "engine/render/Renderer.h"

#include "engine/render/ComponentList.h"

namespace engine {
namespace {

ComponentList<Renderer>& List() {
    static ComponentList<Renderer> list;
    return list;
}

}  // namespace

void Renderer::OnEnable() { List().Add(this, slot_); }
void Renderer::OnDisable() { List().Remove(slot_); }
const std::vector<Renderer*>& Renderer::Enabled() { return List().items(); }

}  // namespace engine

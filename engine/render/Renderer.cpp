/*
 * Enabling lists a renderer for the scene's walk; disabling takes it off.
 */
#include "engine/render/Renderer.h"

namespace engine {
void Renderer::OnEnable() { List(); }
void Renderer::OnDisable() { Unlist(); }

}  // namespace engine

#pragma once

namespace engine {

// Where frames go: a window, an offscreen framebuffer, or nowhere.
enum class RenderBackendKind { Null, Offscreen, Window };

}  // namespace engine

/*
 * Defines the entry point pointers, fills them by name, and tells a software GL by its renderer
 * string.
 */
#include "engine/render/GL.h"

#include <string_view>

namespace engine::gl {

#define CONTRAIL_GL_DEFINE(type, name) type name = nullptr;
CONTRAIL_GL_FUNCTIONS(CONTRAIL_GL_DEFINE)
#undef CONTRAIL_GL_DEFINE

const char* Load(ProcLoader loader) {
// Returns at the first missing function, leaving the ones after it unset.
#define CONTRAIL_GL_LOAD(type, name)                   \
    name = reinterpret_cast<type>(loader("gl" #name)); \
    if (!name) return "gl" #name;
    CONTRAIL_GL_FUNCTIONS(CONTRAIL_GL_LOAD)
#undef CONTRAIL_GL_LOAD
    return nullptr;
}

bool IsSoftware() {
    const auto* renderer = reinterpret_cast<const char*>(GetString(GL_RENDERER));
    // No string, as without a current context, counts as hardware.
    if (!renderer) return false;
    const std::string_view name(renderer);
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (name.find(software) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace engine::gl

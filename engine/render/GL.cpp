#include "engine/render/GL.h"

namespace engine::gl {

#define CONTRAIL_GL_DEFINE(type, name) type name = nullptr;
CONTRAIL_GL_FUNCTIONS(CONTRAIL_GL_DEFINE)
#undef CONTRAIL_GL_DEFINE

const char* Load(ProcLoader loader) {
#define CONTRAIL_GL_LOAD(type, name)                                   \
    name = reinterpret_cast<type>(loader("gl" #name));                 \
    if (!name) return "gl" #name;
    CONTRAIL_GL_FUNCTIONS(CONTRAIL_GL_LOAD)
#undef CONTRAIL_GL_LOAD
    return nullptr;
}

}  // namespace engine::gl

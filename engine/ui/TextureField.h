#pragma once

// Include in a Describe .cpp to give a type texture fields: {"Logo": "textures/logo.png"} loads
// the image through the resource cache (shared, magenta with a log line when missing); null leaves it empty.

#include <memory>

#include "engine/core/Describe.h"
#include "engine/render/TextureLoader.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static constexpr const char* TypeName = "an image file name under content/ or null";
    static void Read(const Json& v, std::shared_ptr<Texture>& out, ReadContext& c) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string() || v.get<std::string>().empty()) c.Fail(TypeName, v);
        out = ResourceCache::Get<Texture>(v.get<std::string>());
    }
    static void Copy(const std::shared_ptr<Texture>& from, std::shared_ptr<Texture>& to, CloneContext&) { to = from; }
};

}  // namespace engine

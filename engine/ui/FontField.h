#pragma once

// Include in a Describe .cpp to give a type font fields: {"Font": "fonts/Title.ttf"} through the
// resource cache; null means the default font.

#include <memory>

#include "engine/core/Describe.h"
#include "engine/ui/FontLoader.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<Font>> {
    static constexpr const char* TypeName = "a font file name under content/ or null";
    static void Read(const Json& v, std::shared_ptr<Font>& out, ReadContext& c) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string() || v.get<std::string>().empty()) c.Fail(TypeName, v);
        out = ResourceCache::Get<Font>(v.get<std::string>());
    }
    static void Copy(const std::shared_ptr<Font>& from, std::shared_ptr<Font>& to, CloneContext&) { to = from; }
};

}  // namespace engine

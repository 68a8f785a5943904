#pragma once

// Include in a Describe .cpp to give a type font fields: {"Font": "fonts/Title.ttf"} under
// content/, or an absolute path; null means the default font.

#include <filesystem>
#include <memory>

#include "engine/assets/ResourceCache.h"
#include "engine/core/Describe.h"
#include "engine/ui/Font.h"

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
        const std::filesystem::path file(v.get<std::string>());
        const ResourceCache* cache = ResourceCache::Current();
        out = Font::Load(file.is_absolute() || !cache ? file : cache->paths().root() / file);
    }
    static void Copy(const std::shared_ptr<Font>& from, std::shared_ptr<Font>& to, CloneContext&) { to = from; }
};

}  // namespace engine

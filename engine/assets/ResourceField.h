#pragma once

// Fields holding a resource, for every type with a ResourceLoader: {"Logo": "textures/logo.png"},
// {"clip": "sounds/gun.wav"}, {"heightmap": "terrains/coast.pgm"}: the file's path under the content
// folders with its extension, through the resource cache; null leaves the field empty. A name that
// fails the safe-path check is a load error; a missing or broken file is the stand-in and one log line.

#include <memory>
#include <string>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/ResourceCache.h"
#include "engine/core/Describe.h"

namespace engine {

template <Resource T>
struct FieldCodec<std::shared_ptr<T>> {
    static constexpr const char* TypeName = ResourceLoader<T>::kFieldType;
    static void Read(const Json& v, std::shared_ptr<T>& out, ReadContext& c) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) c.Fail(TypeName, v);
        const std::string& name = v.get_ref<const std::string&>();
        if (!ContentPaths::IsSafeName(name)) c.Fail(TypeName, v);
        out = ResourceCache::Get<T>(name);
    }
    static void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, CloneContext&) { to = from; }
};

}  // namespace engine

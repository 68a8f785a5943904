#pragma once

// Include in a collider's Describe .cpp: isTrigger reads from scene files as a boolean.

#include "engine/core/Describe.h"
#include "engine/physics/TriggerFlag.h"

namespace engine {

template <>
struct FieldCodec<TriggerFlag> {
    static constexpr const char* TypeName = FieldCodec<bool>::TypeName;
    static void Read(const Json& v, TriggerFlag& out, ReadContext& c) {
        bool value = false;
        FieldCodec<bool>::Read(v, value, c);
        out = value;
    }
    static void Copy(const TriggerFlag& from, TriggerFlag& to, CloneContext&) { to = from; }
};

}  // namespace engine

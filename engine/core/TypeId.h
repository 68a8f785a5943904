#pragma once

namespace engine {

// A process-wide identity per C++ type, without RTTI lookups on hot paths.
using TypeId = const void*;

template <class T>
TypeId TypeIdOf() {
    static const char tag = 0;
    return &tag;
}

}  // namespace engine

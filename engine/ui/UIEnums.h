#pragma once

// Scene-file names of the interface's enumerations; included by the Describe .cpp files.

#include "engine/core/Describe.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, int> values[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                                             {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                                             {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};

}  // namespace engine

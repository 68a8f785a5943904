#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace input_tests {

// Counts calls of its named method "Count"; registered as "PressCounter" for scene files.
class PressCounter : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<PressCounter>& t);
    static void Register();
    void Count() { ++count; }
    int count = 0;
};

}  // namespace input_tests

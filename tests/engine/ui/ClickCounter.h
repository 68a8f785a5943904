#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace ui_tests {

// Counts calls of its named method "Count"; registered as "ClickCounter" for scene files.
class ClickCounter : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<ClickCounter>& t);
    static void Register();
    void Count() { ++count; }
    int count = 0;
};

}  // namespace ui_tests

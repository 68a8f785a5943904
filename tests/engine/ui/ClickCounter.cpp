/*
 * Makes Count reachable by its name, which is how the button tests' click listeners refer to it.
 */
#include "tests/engine/ui/ClickCounter.h"

#include "engine/core/Describe.h"
#include "engine/core/TypeRegistry.h"

namespace ui_tests {

void ClickCounter::Describe(engine::TypeInfo<ClickCounter>& t) { t.Method("Count", &ClickCounter::Count); }

void ClickCounter::Register() { engine::TypeRegistry::Instance().Register<ClickCounter>("ClickCounter"); }

}  // namespace ui_tests

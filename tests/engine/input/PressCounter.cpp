/*
 * Makes PressCounter and its Count method reachable by name, so scene files and bound listeners
 * can use them.
 */
#include "tests/engine/input/PressCounter.h"

#include "engine/core/Describe.h"
#include "engine/core/TypeRegistry.h"

namespace input_tests {

void PressCounter::Describe(engine::TypeInfo<PressCounter>& t) { t.Method("Count", &PressCounter::Count); }

void PressCounter::Register() { engine::TypeRegistry::Instance().Register<PressCounter>("PressCounter"); }

}  // namespace input_tests

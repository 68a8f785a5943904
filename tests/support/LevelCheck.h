#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The debug-log lines that say a level is broken: a component naming its object ("<Type> on
// '<object>': ..."), a scene or prefab that couldn't be loaded, a missing or unreadable texture,
// sound, mesh or font, a collider or body left out of the simulation, an invoke with no method.
// Game chatter ("Enemy Spawned", "Hit enemy") passes.
bool IsDiagnosticLine(const std::string& line);
std::vector<std::string> DiagnosticLines(const std::vector<std::string>& lines);

}  // namespace testing_support

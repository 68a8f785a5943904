#pragma once

#include <string>
#include <vector>

#include "engine/core/BufferLogSink.h"

namespace testing_support {

// The debug-log lines that say a level is broken: every warning and error (a component naming a
// missing piece, a failed load, a stand-in for a missing file, bad input left out). Game chatter
// ("Enemy Spawned", "Hit enemy") is Info and passes.
std::vector<std::string> DiagnosticLines(const engine::BufferLogSink& log);

// Lines one under another, for a failed check's message.
std::string Joined(const std::vector<std::string>& lines);

}  // namespace testing_support

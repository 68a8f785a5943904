#include "tests/support/LevelCheck.h"

namespace testing_support {

std::vector<std::string> DiagnosticLines(const engine::BufferLogSink& log) {
    return log.LinesAtLeast(engine::LogLevel::Warning);
}

}  // namespace testing_support

/*
 * Takes the lines at Warning or above from a buffered log and flattens lines into one
 * newline-ended string, empty for none.
 */
#include "tests/support/LevelCheck.h"

namespace testing_support {

std::vector<std::string> DiagnosticLines(const engine::BufferLogSink& log) {
    return log.LinesAtLeast(engine::LogLevel::Warning);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

}  // namespace testing_support

#include "engine/core/BufferLogSink.h"

namespace engine {

void BufferLogSink::Write(LogLevel level, std::string_view line) {
    lines_.emplace_back(line);
    levels_.push_back(level);
}

std::vector<std::string> BufferLogSink::LinesAtLeast(LogLevel level) const {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (levels_[i] >= level) found.push_back(lines_[i]);
    }
    return found;
}

bool BufferLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

int BufferLogSink::Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine

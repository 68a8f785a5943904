#include "engine/core/BufferLogSink.h"

namespace engine {

void BufferLogSink::Write(std::string_view line) { lines_.emplace_back(line); }

bool BufferLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

int BufferLogSink::Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine

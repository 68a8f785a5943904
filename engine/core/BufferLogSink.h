#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogSink.h"

namespace engine {

// Keeps every line and its level in memory, for tests and bots to read back.
class BufferLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<LogLevel>& Levels() const { return levels_; }  // Levels()[i] is Lines()[i]'s
    std::vector<std::string> LinesAtLeast(LogLevel level) const;
    bool Contains(std::string_view text) const;  // some line contains text
    int Count(std::string_view text) const;      // lines containing text
    void Clear() {
        lines_.clear();
        levels_.clear();
    }

private:
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
};

}  // namespace engine

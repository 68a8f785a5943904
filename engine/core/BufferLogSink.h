#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogSink.h"

namespace engine {

// Keeps every line in memory, for tests and bots to read back.
class BufferLogSink : public LogSink {
public:
    void Write(std::string_view line) override;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // some line contains text
    int Count(std::string_view text) const;      // lines containing text
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace engine

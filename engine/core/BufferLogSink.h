#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/LogSink.h"

namespace engine {

// Keeps every line and its level in memory, for tests and bots to read back on the thread that made
// the sink. Lines from other threads (the ad networks log on their own) wait in a list of their own
// and join the kept ones, in the order written, at the owner's next write or read; so what the owner
// reads is only ever changed by the owner.
class BufferLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;

    const std::vector<std::string>& Lines() const;
    const std::vector<LogLevel>& Levels() const;  // Levels()[i] is Lines()[i]'s
    std::vector<std::string> LinesAtLeast(LogLevel level) const;
    bool Contains(std::string_view text) const;  // some line contains text
    int Count(std::string_view text) const;      // lines containing text
    void Clear();

private:
    void Merge() const;  // the owner's, under the lock

    std::thread::id owner_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    mutable std::vector<std::string> lines_;
    mutable std::vector<LogLevel> levels_;
    mutable std::vector<std::string> otherLines_;  // from other threads, not yet merged
    mutable std::vector<LogLevel> otherLevels_;
};

}  // namespace engine

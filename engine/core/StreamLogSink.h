#pragma once

#include <cstdio>
#include <string>

#include "engine/core/LogSink.h"

namespace engine {

// Writes lines to stderr or to a file opened for appending; flushed per line so a crash keeps the tail.
// Lines below its least level are left out (the terminal of a run shows only warnings and errors).
class StreamLogSink : public LogSink {
public:
    static StreamLogSink Stderr(LogLevel least = LogLevel::Info);
    // Opens for append; IsOpen() tells whether it worked.
    explicit StreamLogSink(const std::string& path, LogLevel least = LogLevel::Info);
    StreamLogSink(StreamLogSink&& other) noexcept;
    StreamLogSink(const StreamLogSink&) = delete;
    StreamLogSink& operator=(const StreamLogSink&) = delete;
    ~StreamLogSink() override;

    void Write(LogLevel level, std::string_view line) override;
    bool IsOpen() const { return file_ != nullptr; }

private:
    StreamLogSink(std::FILE* file, bool owned, LogLevel least) : file_(file), owned_(owned), least_(least) {}
    std::FILE* file_ = nullptr;
    bool owned_ = false;
    LogLevel least_ = LogLevel::Info;
};

}  // namespace engine

#pragma once

#include <cstdio>
#include <string>

#include "engine/core/LogSink.h"

namespace engine {

// Writes lines to stderr or to a file opened for appending; flushed per line so a crash keeps the tail.
class StreamLogSink : public LogSink {
public:
    static StreamLogSink Stderr();
    explicit StreamLogSink(const std::string& path);  // opens for append; IsOpen() tells whether it worked
    StreamLogSink(StreamLogSink&& other) noexcept;
    StreamLogSink(const StreamLogSink&) = delete;
    StreamLogSink& operator=(const StreamLogSink&) = delete;
    ~StreamLogSink() override;

    void Write(std::string_view line) override;
    bool IsOpen() const { return file_ != nullptr; }

private:
    StreamLogSink(std::FILE* file, bool owned) : file_(file), owned_(owned) {}
    std::FILE* file_ = nullptr;
    bool owned_ = false;
};

}  // namespace engine

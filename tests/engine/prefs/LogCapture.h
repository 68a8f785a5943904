#pragma once

#include "engine/core/BufferLogSink.h"
#include "engine/core/Debug.h"

namespace test {

// Collects the debug log for as long as it lives.
class LogCapture {
public:
    LogCapture() { engine::Debug::AddSink(&sink_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { engine::Debug::RemoveSink(&sink_); }

    const engine::BufferLogSink& Sink() const { return sink_; }

private:
    engine::BufferLogSink sink_;
};

}  // namespace test

/*
 * Appends log lines to a stdio stream, dropping those below least_ and closing the stream on
 * destruction only when it owns it.
 */
#include "engine/core/StreamLogSink.h"

namespace engine {

StreamLogSink StreamLogSink::Stderr(LogLevel least) { return StreamLogSink(stderr, false, least); }

StreamLogSink::StreamLogSink(const std::string& path, LogLevel least)
    : file_(std::fopen(path.c_str(), "a")), owned_(true), least_(least) {}

StreamLogSink::StreamLogSink(StreamLogSink&& other) noexcept
    : file_(other.file_), owned_(other.owned_), least_(other.least_) {
    // Cleared so that the moved-from sink neither writes to the file nor closes it a second time.
    other.file_ = nullptr;
    other.owned_ = false;
}

StreamLogSink::~StreamLogSink() {
    if (owned_ && file_) std::fclose(file_);
}

void StreamLogSink::Write(LogLevel level, std::string_view line) {
    if (!file_ || level < least_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace engine

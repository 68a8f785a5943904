#include "engine/core/StreamLogSink.h"

namespace engine {

StreamLogSink StreamLogSink::Stderr() { return StreamLogSink(stderr, false); }

StreamLogSink::StreamLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")), owned_(true) {}

StreamLogSink::StreamLogSink(StreamLogSink&& other) noexcept : file_(other.file_), owned_(other.owned_) {
    other.file_ = nullptr;
    other.owned_ = false;
}

StreamLogSink::~StreamLogSink() {
    if (owned_ && file_) std::fclose(file_);
}

void StreamLogSink::Write(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace engine

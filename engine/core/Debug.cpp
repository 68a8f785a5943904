/*
 * Sends each log line to the attached sinks, or to stderr when there are none, and supplies the
 * streams that joined lines are built in. One mutex guards the sink list and is held for the whole
 * write, so lines from several threads reach the sinks one at a time. The streams are kept per
 * thread and need no lock.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}

struct ThreadStream {
    std::ostringstream stream;
    std::ios_base::fmtflags flags = stream.flags();
    bool inUse = false;
};

ThreadStream& ThisThreadStream() {
    thread_local ThreadStream kept;
    return kept;
}

}  // namespace

Debug::LineStream::LineStream() {
    ThreadStream& kept = ThisThreadStream();
    // The kept stream is still building an outer line, and emptying it would destroy that text, so
    // this line gets an allocated one.
    if (kept.inUse) {
        own_ = new std::ostringstream();
        stream_ = own_;
        return;
    }
    kept.inUse = true;
    std::ostringstream& out = kept.stream;
    static const std::string kEmpty;
    out.str(kEmpty);  // assigned, not moved in: the buffer keeps its storage
    out.clear();
    // A part such as std::hex stays set on a stream, so the format is put back for the next line.
    out.flags(kept.flags);
    out.precision(6);
    out.width(0);
    out.fill(' ');
    stream_ = &out;
}

Debug::LineStream::~LineStream() {
    if (own_) {
        delete own_;
    } else {
        ThisThreadStream().inUse = false;
    }
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Debug::Log(std::string_view line) { Write(LogLevel::Info, line); }

void Debug::LogWarning(std::string_view line) { Write(LogLevel::Warning, line); }

void Debug::LogError(std::string_view line) { Write(LogLevel::Error, line); }

void Debug::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    auto& sinks = Sinks();
    if (sinks.empty()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        return;
    }
    // Runs under the lock, and std::mutex is not recursive: a sink must not log, or add or remove
    // sinks, from its Write.
    for (LogSink* sink : sinks) sink->Write(level, line);
}

void Debug::AddSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    Sinks().push_back(sink);
}

void Debug::RemoveSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    auto& sinks = Sinks();
    // Drops every entry of this sink, so one added twice is gone after a single call.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

}  // namespace engine

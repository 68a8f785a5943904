#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/LogSink.h"

namespace engine {

// The debug log: plain text lines, each with a level, into every attached sink (stderr when none is
// attached). The text carries no level: the game's quoted lines stay exactly as written.
class Debug {
public:
    static void Log(std::string_view line);  // Info
    static void LogWarning(std::string_view line);
    static void LogError(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Debug::Log("Mission Playerpref ", 5) joins its parts as a stream would, in a stream each
    // thread keeps (lines logged every frame allocate nothing once it has grown).
    template <class A, class B, class... Rest>
    static void Log(const A& a, const B& b, const Rest&... rest) {
        Joined(LogLevel::Info, a, b, rest...);
    }
    template <class A, class B, class... Rest>
    static void LogWarning(const A& a, const B& b, const Rest&... rest) {
        Joined(LogLevel::Warning, a, b, rest...);
    }
    template <class A, class B, class... Rest>
    static void LogError(const A& a, const B& b, const Rest&... rest) {
        Joined(LogLevel::Error, a, b, rest...);
    }

    static void AddSink(LogSink* sink);     // not owned; remove it before it dies
    static void RemoveSink(LogSink* sink);

private:
    template <class... Parts>
    static void Joined(LogLevel level, const Parts&... parts) {
        LineStream line;
        std::ostringstream& out = line.stream();
        ((out << parts), ...);
        Write(level, out.view());
    }

    // The thread's stream, emptied and in its default format; a line built while another is being
    // built (an argument that logs) gets a stream of its own.
    class LineStream {
    public:
        LineStream();
        ~LineStream();
        LineStream(const LineStream&) = delete;
        LineStream& operator=(const LineStream&) = delete;
        std::ostringstream& stream() { return *stream_; }

    private:
        std::ostringstream* stream_;
        std::ostringstream* own_ = nullptr;
    };
};

}  // namespace engine

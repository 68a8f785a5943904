#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/LogSink.h"

namespace engine {

// The debug log: plain text lines, no levels, into every attached sink (stderr when none is attached).
class Debug {
public:
    static void Log(std::string_view line);

    // Debug::Log("Mission Playerpref ", 5) joins its parts as a stream would.
    template <class A, class B, class... Rest>
    static void Log(const A& a, const B& b, const Rest&... rest) {
        std::ostringstream out;
        out << a << b;
        ((out << rest), ...);
        Log(std::string_view(out.str()));
    }

    static void AddSink(LogSink* sink);     // not owned; remove it before it dies
    static void RemoveSink(LogSink* sink);
};

}  // namespace engine

#pragma once

#include <string_view>

namespace engine {

// How much a line matters: the game's own lines are Info; a Warning is something wrong that play
// gets past (a stand-in, a piece left out); an Error is something that did not happen (a load, a write).
enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

// Receives every line written to the debug log. Called from any thread; Debug serialises the calls.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

}  // namespace engine

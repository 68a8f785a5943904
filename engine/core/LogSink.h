#pragma once

#include <string_view>

namespace engine {

// Receives every line written to the debug log. Called from any thread; Debug serialises the calls.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view line) = 0;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

// Writes lines to the debug log when events call it: a trace of what a scene's bindings do.
class DebugLogger final : public Behaviour {
public:
    static void Describe(TypeInfo<DebugLogger>& t);
    void Log(const std::string& line);
    void LogPrefixed(const std::string& line);  // Prefix + line

    std::string Prefix;
};

}  // namespace engine

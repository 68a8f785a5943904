/*
 * Registers the prefix and the two log methods by name, and passes the lines they are given on to
 * Debug at info level.
 */
#include "engine/core/DebugLogger.h"

#include "engine/core/Debug.h"
#include "engine/core/Describe.h"

namespace engine {

void DebugLogger::Describe(TypeInfo<DebugLogger>& t) {
    t.Field("Prefix", &DebugLogger::Prefix);
    t.Method("Log", &DebugLogger::Log);
    t.Method("LogPrefixed", &DebugLogger::LogPrefixed);
}

void DebugLogger::Log(const std::string& line) { Debug::Log(line); }

void DebugLogger::LogPrefixed(const std::string& line) { Debug::Log(Prefix, line); }

}  // namespace engine

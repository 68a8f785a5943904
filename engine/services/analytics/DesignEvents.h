#pragma once

#include <string_view>

namespace engine {

// The design-event analytics service: initialised once by the game, then named events, with or
// without a value. Events sent before Initialize are dropped (one log line per run).
class DesignEvents {
public:
    static void Initialize();
    static void NewDesignEvent(std::string_view name);
    static void NewDesignEvent(std::string_view name, float value);
};

}  // namespace engine

#pragma once

#include <string_view>

namespace engine {

// The logged-event analytics service: named events ("Menu", "Quit", "Level-3 complete").
class LoggedEvents {
public:
    static void LogEvent(std::string_view name);
};

}  // namespace engine

#pragma once

#include <string_view>

namespace engine {

// The custom-event analytics service: named events ("Level-1", "Player dead in Level-2").
class CustomEvents {
public:
    static void LogCustom(std::string_view name);
};

}  // namespace engine

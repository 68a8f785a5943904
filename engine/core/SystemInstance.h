#pragma once

#include <string_view>

namespace engine {

// Reaching a system that is not running is a programming error: it is logged and the process stops.
[[noreturn]] void AbortForMissingSystem(std::string_view message);

// What every system's Instance() answers: the running one, or the logged abort that names it.
template <class T>
T& RunningInstance(T* instance, std::string_view missing) {
    if (!instance) AbortForMissingSystem(missing);
    return *instance;
}

}  // namespace engine

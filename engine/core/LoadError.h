#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A scene or prefab file that cannot be read: what names the file, the place in it, what was
// expected and what was found. Caught by the loader; the running scene keeps running.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine

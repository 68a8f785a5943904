#pragma once

#include <string>
#include <vector>

namespace engine {

// Starts a program by name (looked up in PATH) with an argument list, never through a shell, and
// does not wait for it; a thread of its own reaps it when it ends.
class DetachedProcess {
public:
    // command[0] is the program. False, with why, when it could not be started.
    static bool Start(const std::vector<std::string>& command, std::string& why);
};

}  // namespace engine

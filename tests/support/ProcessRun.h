#pragma once

#include <string>

namespace testing_support {

// What a finished command printed and how it exited.
struct ProcessRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string output;
};

// Runs a shell command line built by a test (add "2>&1" to catch stderr too) and waits for it.
ProcessRun RunCommand(const std::string& commandLine);

}  // namespace testing_support

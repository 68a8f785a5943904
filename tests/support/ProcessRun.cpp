/*
 * Runs a shell command through a pipe, collecting its output until end of file before closing.
 */
#include "tests/support/ProcessRun.h"

#include <array>
#include <cstdio>

#include <sys/wait.h>

namespace testing_support {

ProcessRun RunCommand(const std::string& commandLine) {
    ProcessRun run;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // An exit with 3 gives 3; a shell ended by a signal gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testing_support

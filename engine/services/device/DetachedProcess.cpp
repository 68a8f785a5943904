/*
 * Spawns a program with its input tied to /dev/null and leaves a detached thread waiting for it,
 * so the caller never blocks.
 */
#include "engine/services/device/DetachedProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {

bool DetachedProcess::Start(const std::vector<std::string>& command, std::string& why) {
    if (command.empty() || command.front().empty()) {
        why = "no program";
        return false;
    }
    // The pointers borrow the strings in command, which outlive the spawn call. {"xdg-open",
    // "/tmp/a b.png"} becomes two arguments and the closing null, with the space kept inside the
    // second.
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // posix_spawn is fork and exec in one call, safe in a program with threads. The child reads nothing from us.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself rather than setting errno.
    if (error != 0) {
        why = std::strerror(error);
        return false;
    }
    // Without waitpid the ended child would stay a zombie. The pid is captured by value because
    // Start has returned by then, and the exit status is dropped, so true means only that the
    // program started.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine

/*
 * Works out the player's folders from the environment and creates them when asked. Each public
 * call names an XDG variable and a fallback under the home folder, and Made picks between them,
 * appends "contrail" and makes the directories. Nothing is cached, so each call reads the
 * environment and checks the disk again.
 */
#include "engine/services/device/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // Holds the strings that entry points to, so the result must be turned into a path before this
    // buffer goes away.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a return of 0 with found left null, hence both checks.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return ".";
}

// The XDG rule: a variable that is unset, empty or relative is ignored.
fs::path Made(const char* variable, const fs::path& fallback, std::error_code& error) {
    fs::path base = fallback;
    // With XDG_DATA_HOME=/srv/data the folder is /srv/data/contrail; with "data" or an empty value
    // the fallback stands.
    if (const char* value = std::getenv(variable); value != nullptr && fs::path(value).is_absolute()) base = value;
    const fs::path folder = base / "contrail";
    error.clear();
    fs::create_directories(folder, error);
    // Catches a path that exists but is no directory. The second !error keeps an error reported by
    // is_directory itself from being overwritten.
    if (!error && !fs::is_directory(folder, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
    return folder;
}

fs::path Made(const char* variable, const fs::path& fallback) {
    std::error_code error;
    const fs::path folder = Made(variable, fallback, error);
    if (error) Debug::LogError("Folders: cannot make ", folder.string(), " (", error.message(), ")");
    return folder;
}

}  // namespace

fs::path UserFolders::Data() { return Made("XDG_DATA_HOME", HomeFolder() / ".local" / "share"); }

fs::path UserFolders::Cache() { return Made("XDG_CACHE_HOME", HomeFolder() / ".cache"); }

fs::path UserFolders::Cache(std::error_code& error) { return Made("XDG_CACHE_HOME", HomeFolder() / ".cache", error); }

fs::path UserFolders::State() { return Made("XDG_STATE_HOME", HomeFolder() / ".local" / "state"); }

}  // namespace engine

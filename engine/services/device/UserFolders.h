#pragma once

#include <filesystem>
#include <system_error>

namespace engine {

// The player's folders, as the XDG base directories place them, each with a "contrail" folder made
// on first use. A folder that cannot be made logs one line; the path is returned all the same, and
// whoever writes there reports its own failure.
class UserFolders {
public:
    static std::filesystem::path Data();   // $XDG_DATA_HOME/contrail, else ~/.local/share/contrail
    static std::filesystem::path Cache();  // $XDG_CACHE_HOME/contrail, else ~/.cache/contrail
    // The same without the log line: error tells why the folder could not be made.
    static std::filesystem::path Cache(std::error_code& error);
    static std::filesystem::path State();  // $XDG_STATE_HOME/contrail, else ~/.local/state/contrail
};

}  // namespace engine

#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

class ContentPaths;

// The build's settings (settings.json under the content roots), read through the bounded JSON reader like
// every other content file. A file that is missing (unless the caller can do without it), broken, beyond the
// reader's limits or not an object gives one warning that starts with who asked, and nothing.
class SettingsFile {
public:
    static std::optional<nlohmann::json> Read(const ContentPaths& paths, std::string_view who,
                                              bool missingIsFine = false);
};

}  // namespace engine

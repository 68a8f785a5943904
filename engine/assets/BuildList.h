#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentPaths.h"

namespace engine {

// content/build.json: the scenes in build order; index 0 is the menu.
//   {"scenes": ["Menu", "Debrief", "Invasion", ...]}
class BuildList {
public:
    static BuildList Load(const ContentPaths& paths);  // throws LoadError

    const std::vector<std::string>& scenes() const { return scenes_; }
    std::optional<int> IndexOf(std::string_view name) const;
    const std::string* NameAt(int index) const;

private:
    std::vector<std::string> scenes_;
};

}  // namespace engine

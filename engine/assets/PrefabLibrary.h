#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/ContentPaths.h"
#include "engine/core/GameObject.h"

namespace engine {

// Prefab templates by name, built once from content/prefabs/ and kept for the run. Templates are
// never live: Instantiate and scene files copy them.
class PrefabLibrary {
public:
    static constexpr std::size_t kMaxChain = 32;  // prefabs used inside one another

    explicit PrefabLibrary(ContentPaths paths) : paths_(std::move(paths)) {}
    ~PrefabLibrary();

    GameObject* Get(std::string_view name);                            // throws LoadError, naming the prefab's file
    void AddParsed(const std::string& name, nlohmann::json document);  // read in the background
    bool IsBuilt(std::string_view name) const { return built_.count(std::string(name)) > 0; }
    const ContentPaths& paths() const { return paths_; }

private:
    struct Entry {
        std::vector<std::unique_ptr<GameObject>> objects;
        GameObject* root = nullptr;
    };
    ContentPaths paths_;
    std::unordered_map<std::string, Entry> built_;
    std::unordered_map<std::string, nlohmann::json> parsed_;
    std::vector<std::string> building_;  // the chain being built, to catch a prefab using itself
};

}  // namespace engine

/*
 * Looks the store address up in the settings file on each call and keeps nothing between calls.
 * The first step that fails ends the lookup with an empty string.
 */
#include "game/menu/StorePage.h"

#include <nlohmann/json.hpp>

#include "engine/assets/SceneManager.h"
#include "engine/assets/SettingsFile.h"
#include "engine/core/Debug.h"

namespace game {

std::string StorePage::Address() {
    if (!engine::SceneManager::HasInstance()) return {};
    const engine::ContentPaths& paths = engine::SceneManager::Instance().paths();
    const std::optional<nlohmann::json> read = engine::SettingsFile::Read(paths, "Store page");
    if (!read) return {};
    const nlohmann::json& settings = *read;
    const auto entry = settings.find("storePage");
    // A number or null under the key counts as missing too; get<std::string> would throw on it.
    if (entry == settings.end() || !entry->is_string()) {
        engine::Debug::Log("Store page: ", paths.Display(paths.Find("settings.json")), " has no text \"storePage\"");
        return {};
    }
    return entry->get<std::string>();
}

}  // namespace game

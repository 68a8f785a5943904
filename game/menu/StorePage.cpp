#include "game/menu/StorePage.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"

namespace game {

std::string StorePage::Address() {
    if (!engine::SceneManager::HasInstance()) return {};
    const engine::ContentPaths& paths = engine::SceneManager::Instance().paths();
    const auto file = paths.Find("settings.json");
    std::ifstream in(file);
    const nlohmann::json settings =
        in.is_open() ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (settings.is_discarded() || !settings.is_object()) {
        engine::Debug::LogWarning("Store page: ", paths.Display(file), " can't be read as a JSON object");
        return {};
    }
    const auto entry = settings.find("storePage");
    if (entry == settings.end() || !entry->is_string()) {
        engine::Debug::Log("Store page: ", paths.Display(file), " has no text \"storePage\"");
        return {};
    }
    return entry->get<std::string>();
}

}  // namespace game

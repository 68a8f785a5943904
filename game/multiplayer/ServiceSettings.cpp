/*
 * Settles where the room service is by laying sources over each other: built-in defaults, then the
 * settings file, then the environment variable. A value that fails its check is logged and leaves
 * the earlier layer's value standing. The file's two entries are judged separately, while the
 * environment replaces address and port together or not at all.
 */
#include "game/multiplayer/ServiceSettings.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/assets/SceneManager.h"
#include "engine/assets/SettingsFile.h"
#include "engine/core/Debug.h"
#include "engine/net/Protocol.h"

namespace game {

namespace {

// Accepts the text only if from_chars consumes it to the last character, so "", "-1" and "7000x"
// fail, as do "0" and "65536". port is written only on success.
bool ReadPort(std::string_view text, std::uint16_t& port) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value == 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

void ReadFile(ServiceSettings& settings) {
    // Without a scene manager there are no content paths to search, so the settings stay as passed
    // in.
    if (!engine::SceneManager::HasInstance()) return;
    const engine::ContentPaths& paths = engine::SceneManager::Instance().paths();
    const std::optional<nlohmann::json> read = engine::SettingsFile::Read(paths, "Multiplayer");
    if (!read) return;
    const nlohmann::json& json = *read;
    const std::string file = paths.Display(paths.Find("settings.json"));
    if (auto it = json.find("serviceAddress"); it != json.end()) {
        if (it->is_string() && !it->get<std::string>().empty()) {
            settings.address = it->get<std::string>();
        } else {
            engine::Debug::LogWarning("Multiplayer: \"serviceAddress\" in ", file, " is not a host name");
        }
    }
    if (auto it = json.find("servicePort"); it != json.end()) {
        // The range is checked on the wide value before the cast, which would turn 65537 into 1.
        if (it->is_number_integer() && it->get<long long>() > 0 && it->get<long long>() <= 65535) {
            settings.port = static_cast<std::uint16_t>(it->get<long long>());
        } else {
            engine::Debug::LogWarning("Multiplayer: \"servicePort\" in ", file, " is not a port");
        }
    }
}

}  // namespace

ServiceSettings ServiceSettings::Read() {
    ServiceSettings settings;
    settings.port = engine::net::kDefaultPort;
    ReadFile(settings);
    if (const char* env = std::getenv("CONTRAIL_SERVICE"); env && *env) {
        const std::string_view text(env);
        // The last colon splits the text, so "::1:7000" gives the address "::1" and port 7000. A
        // colon in first place means an empty host and is refused.
        const std::size_t colon = text.rfind(':');
        std::uint16_t port = 0;
        if (colon == std::string_view::npos || colon == 0 || !ReadPort(text.substr(colon + 1), port)) {
            engine::Debug::LogWarning("Multiplayer: CONTRAIL_SERVICE is not host:port; using ", settings.Display());
        } else {
            settings.address = std::string(text.substr(0, colon));
            settings.port = port;
        }
    }
    return settings;
}

bool ServiceSettings::IsLoopback() const {
    return address == "127.0.0.1" || address == "localhost" || address == "::1";
}

}  // namespace game

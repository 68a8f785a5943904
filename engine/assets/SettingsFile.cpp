/*
 * Reads settings.json into a JSON object for the caller named by who; a LoadError or a document
 * that isn't an object becomes a warning and an empty result.
 */
#include "engine/assets/SettingsFile.h"

#include <filesystem>
#include <string>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Debug.h"
#include "engine/core/LoadError.h"

namespace engine {

std::optional<nlohmann::json> SettingsFile::Read(const ContentPaths& paths, std::string_view who, bool missingIsFine) {
    const std::filesystem::path file = paths.Find("settings.json");
    const std::string display = paths.Display(file);
    std::error_code error;
    // With the error_code overload a failed check doesn't throw; it returns false and counts as
    // missing.
    if (missingIsFine && !std::filesystem::exists(file, error)) return std::nullopt;
    try {
        nlohmann::json settings = JsonFile::Read(file, display);
        if (settings.is_object()) return settings;
        Debug::LogWarning(who, ": ", display, " is not a JSON object");
    } catch (const LoadError& e) {
        Debug::LogWarning(who, ": ", e.what());
    }
    return std::nullopt;
}

}  // namespace engine

/*
 * Turns the build file into an ordered list of scene names, and answers lookups from name to
 * position and back. Load either returns a complete list or throws at the first bad entry, so a
 * half-read list never gets out.
 */
#include "engine/assets/BuildList.h"

#include "engine/assets/JsonFile.h"
#include "engine/core/LoadError.h"
#include "engine/core/ReadContext.h"

namespace engine {

BuildList BuildList::Load(const ContentPaths& paths) {
    const std::string display = paths.Display(paths.BuildList());
    const nlohmann::json doc = JsonFile::Read(paths.BuildList(), display);
    // The order of these tests matters: operator[] on a const document needs an object that
    // already holds the key.
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        throw LoadError(display + ": (top): expected an object with \"scenes\": [names], found " + DescribeJson(doc));
    }
    BuildList list;
    const auto& scenes = doc["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& entry = scenes[i];
        // is_string comes first because get<std::string> throws the library's own type error for
        // other values.
        if (!entry.is_string() || !ContentPaths::IsSafeName(entry.get<std::string>()) ||
            entry.get<std::string>().find('/') != std::string::npos) {
            throw LoadError(display + ": scenes[" + std::to_string(i) + "]: expected a scene name, found " +
                            DescribeJson(entry));
        }
        list.scenes_.push_back(entry.get<std::string>());
    }
    return list;
}

std::optional<int> BuildList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        // A name listed twice resolves to its first position.
        if (scenes_[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

const std::string* BuildList::NameAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size()) return nullptr;
    return &scenes_[static_cast<std::size_t>(index)];
}

}  // namespace engine

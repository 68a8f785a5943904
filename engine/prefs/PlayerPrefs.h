#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// The stored preferences as the game calls them, forwarding to the store chosen at start. Until one is chosen,
// and after Use(nullptr), calls go to a private store in memory, so a call never finds nothing to talk to.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static void Use(PreferenceStore* store);  // not owned; unset it before the store dies

    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static void Save();
};

}  // namespace engine

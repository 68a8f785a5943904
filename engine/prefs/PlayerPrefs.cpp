/*
 * Each call looks up the current store afresh and forwards to it, so a switch takes effect from
 * the next call.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <atomic>

namespace engine {
namespace {

// Atomic because ad and network callbacks may call in from their own threads.
std::atomic<PreferenceStore*> chosen{nullptr};

PreferenceStore& Fallback() {
    // Built on first use; values set here are not copied to a store chosen later.
    static PreferenceStore fallback{PreferenceStore::InMemory{}};
    return fallback;
}

PreferenceStore& Current() {
    // Loaded once, so a concurrent Use cannot turn the checked pointer null before it is
    // dereferenced.
    PreferenceStore* store = chosen.load();
    return store != nullptr ? *store : Fallback();
}

}  // namespace

void PlayerPrefs::Use(PreferenceStore* store) { chosen.store(store); }

int PlayerPrefs::GetInt(std::string_view key) { return Current().GetInt(key); }

void PlayerPrefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }

std::string PlayerPrefs::GetString(std::string_view key) { return Current().GetString(key); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }

void PlayerPrefs::Save() { Current().Save(); }

}  // namespace engine

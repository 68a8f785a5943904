#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Integers and strings by key, kept in an SQLite file. Reads come from memory; every write goes to the file at
// once in its own transaction, so a crash right after a write keeps it. Problems with the file are logged and
// never thrown: a damaged file is moved aside and play goes on from defaults, an unusable location leaves the
// store working in memory only. Safe to call from any thread.
class PreferenceStore {
public:
    struct InMemory {};

    // Construction
    explicit PreferenceStore(std::filesystem::path file);  // opens or creates it, and its folders
    explicit PreferenceStore(InMemory);                    // nothing touches the disk
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();  // saves

    // The user data folder's prefs.sqlite: $XDG_DATA_HOME/contrail, else ~/.local/share/contrail.
    static std::filesystem::path DefaultPath();

    // Operations. A key never written, or holding the other type, reads as 0 or "".
    int GetInt(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value);
    void Save();  // everything durable on disk, including writes that failed before

    // Queries
    bool IsPersistent() const;  // false when in memory only, by choice or because the file could not be used

private:
    using Value = std::variant<int, std::string>;

    void Open();  // at construction, with the damage and fallback handling
    bool WriteThrough(const std::string& key, const Value& value, std::string& failure);
    void Set(std::string_view key, Value value);
    void Close();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> unwritten_;  // keys whose last write did not reach the file
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine

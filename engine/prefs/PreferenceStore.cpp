#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/services/device/UserFolders.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The whole schema. A file whose schema differs in any way is not ours and counts as damaged; there is no migration.
constexpr const char* TableDefinition = "prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* UpsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// Long enough to ride out another instance's write, short enough not to stall a frame for long.
constexpr int BusyTimeoutMs = 250;

enum class Trouble { None, Damaged, Unusable };

struct Outcome {
    int code = SQLITE_OK;
    std::string message;
    bool Ok() const { return code == SQLITE_OK; }
};

// What opening a file gave: a checked, configured connection and its rows, or why not.
struct Attempt {
    sqlite3* db = nullptr;
    Trouble trouble = Trouble::None;
    std::string reason;
    std::vector<std::pair<std::string, std::variant<int, std::string>>> rows;
    int skippedRows = 0;
};

std::string Quoted(const fs::path& path) {
    std::ostringstream out;
    out << std::quoted(path.string());
    return out.str();
}

// Codes that say the file's content is bad, as opposed to the file being out of reach (locked, no permission, I/O).
bool MeansDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // only from a schema we cannot parse: our own statements are fixed
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

template <class OnRow>
Outcome Run(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return {code, sqlite3_errmsg(db)};
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
    Outcome outcome;
    if (code != SQLITE_DONE) outcome = {code, sqlite3_errmsg(db)};
    sqlite3_finalize(statement);
    return outcome;
}

// For statements without rows, several at once.
Outcome Run(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    Outcome outcome;
    outcome.code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (message != nullptr) outcome.message = message;
    sqlite3_free(message);
    return outcome;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

Attempt Fail(Attempt& attempt, Trouble trouble, std::string reason) {
    sqlite3_close_v2(attempt.db);
    Attempt failed;
    failed.trouble = trouble;
    failed.reason = std::move(reason);
    // A file out of reach for writing but readable still lends its values to this run; a damaged one does not.
    if (trouble != Trouble::Damaged) failed.rows = std::move(attempt.rows);
    return failed;
}

Attempt Fail(Attempt& attempt, const Outcome& outcome) {
    return Fail(attempt, MeansDamage(outcome.code) ? Trouble::Damaged : Trouble::Unusable, outcome.message);
}

// The schema as (type, name, sql) lines; empty for a new file.
Outcome ReadSchema(sqlite3* db, std::vector<std::string>& schema) {
    schema.clear();
    return Run(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name", [&](sqlite3_stmt* row) {
        schema.push_back(ColumnText(row, 0) + " " + ColumnText(row, 1) + " " + ColumnText(row, 2));
    });
}

Attempt OpenChecked(const fs::path& file) {
    Attempt attempt;
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    if (error) {
        attempt.trouble = Trouble::Unusable;
        attempt.reason = "cannot create the folder " + Quoted(file.parent_path()) + ": " + error.message();
        return attempt;
    }

    int code = sqlite3_open_v2(file.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        std::string reason = attempt.db != nullptr ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(code);
        return Fail(attempt, Trouble::Unusable, std::move(reason));
    }
    sqlite3_extended_result_codes(attempt.db, 1);
    sqlite3_busy_timeout(attempt.db, BusyTimeoutMs);
    // Until the file is known to be ours, closing must neither fold a WAL into it nor delete that WAL: a damaged
    // file is moved aside as it was found.
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The file is tiny, so a full structural check costs next to nothing and catches damaged pages up front.
    std::string verdict;
    Outcome outcome = Run(attempt.db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
        if (verdict.empty()) verdict = ColumnText(row, 0);
    });
    if (!outcome.Ok()) return Fail(attempt, outcome);
    if (verdict != "ok") return Fail(attempt, Trouble::Damaged, "integrity check: " + verdict);

    std::string expected = "table prefs CREATE TABLE ";
    expected += TableDefinition;
    std::vector<std::string> schema;
    if (outcome = ReadSchema(attempt.db, schema); !outcome.Ok()) return Fail(attempt, outcome);
    if (schema.empty()) {
        // IF NOT EXISTS and the write lock make a second instance creating the same file at once harmless.
        outcome =
            Run(attempt.db, std::string("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS ") + TableDefinition + "; COMMIT");
        if (!outcome.Ok()) {
            Run(attempt.db, "ROLLBACK");
            return Fail(attempt, Trouble::Unusable, "cannot create the table: " + outcome.message);
        }
        if (outcome = ReadSchema(attempt.db, schema); !outcome.Ok()) return Fail(attempt, outcome);
    }
    if (schema.size() != 1 || schema.front() != expected) {
        return Fail(attempt, Trouble::Damaged, "not a preferences database of this game (unexpected tables)");
    }

    outcome = Run(attempt.db, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            ++attempt.skippedRows;
            return;
        }
        std::string key = ColumnText(row, 0);
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(row, 1);
                if (value < INT_MIN || value > INT_MAX) {
                    ++attempt.skippedRows;
                } else {
                    attempt.rows.emplace_back(std::move(key), static_cast<int>(value));
                }
                break;
            }
            case SQLITE_TEXT:
                attempt.rows.emplace_back(std::move(key), ColumnText(row, 1));
                break;
            default:
                ++attempt.skippedRows;
        }
    });
    if (!outcome.Ok()) {
        attempt.rows.clear();
        return Fail(attempt, outcome);
    }

    if (sqlite3_db_readonly(attempt.db, "main") == 1) return Fail(attempt, Trouble::Unusable, "the file is read-only");

    // WAL keeps each commit cheap. With NORMAL a commit is handed to the OS unsynced, which a crash of the process
    // cannot undo; only power loss can, back to the last checkpoint, which Save() makes and syncs.
    std::string mode;
    outcome = Run(attempt.db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); });
    if (!outcome.Ok()) return Fail(attempt, Trouble::Unusable, "cannot switch to WAL: " + outcome.message);
    if (mode != "wal") {
        // Some file systems lack the shared memory WAL needs; a rollback journal synced at every commit is as safe.
        if (outcome = Run(attempt.db, "PRAGMA synchronous=FULL"); !outcome.Ok()) return Fail(attempt, outcome);
    } else if (outcome = Run(attempt.db, "PRAGMA synchronous=NORMAL"); !outcome.Ok()) {
        return Fail(attempt, outcome);
    }
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return attempt;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Renames file, with its -wal and -shm, to <name>.damaged-<UTC stamp>; a stale WAL left behind would replay
// pages into the fresh database, so the companions must move too.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& failure) {
    const std::string stamp = ".damaged-" + UtcStamp();
    std::error_code error;
    aside = WithSuffix(file, stamp);
    for (int n = 2; fs::exists(fs::symlink_status(aside, error)); ++n) {
        aside = WithSuffix(file, stamp + "-" + std::to_string(n));
    }
    fs::rename(file, aside, error);
    if (error) {
        failure = error.message();
        return false;
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const fs::path from = WithSuffix(file, companion);
        if (!fs::exists(fs::symlink_status(from, error))) continue;
        fs::rename(from, WithSuffix(aside, companion), error);
        if (error) {
            failure = "moving " + Quoted(from) + ": " + error.message();
            return false;
        }
    }
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }

PreferenceStore::PreferenceStore(InMemory) {}

PreferenceStore::~PreferenceStore() {
    Save();
    Close();
}

std::filesystem::path PreferenceStore::DefaultPath() { return UserFolders::Data() / "prefs.sqlite"; }

void PreferenceStore::Open() {
    Attempt attempt = OpenChecked(file_);
    if (attempt.trouble == Trouble::Damaged) {
        fs::path aside;
        std::string failure;
        if (!MoveAside(file_, aside, failure)) {
            Debug::LogWarning("Preferences: ", Quoted(file_), " is damaged (", attempt.reason,
                       ") and could not be moved aside (", failure, "); keeping preferences in memory only");
            return;
        }
        Debug::LogWarning("Preferences: ", Quoted(file_), " was damaged (", attempt.reason, "); moved it aside to ",
                   Quoted(aside), " and started from defaults");
        attempt = OpenChecked(file_);
    }
    if (attempt.trouble != Trouble::None) {
        Debug::LogError("Preferences: cannot use ", Quoted(file_), " (", attempt.reason,
                   "); keeping preferences in memory only");
    } else if (sqlite3_prepare_v3(attempt.db, UpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
               SQLITE_OK) {
        Debug::LogError("Preferences: cannot use ", Quoted(file_), " (", sqlite3_errmsg(attempt.db),
                   "); keeping preferences in memory only");
        sqlite3_close_v2(attempt.db);
    } else {
        db_ = attempt.db;
    }
    for (auto& [key, value] : attempt.rows) values_.insert_or_assign(std::move(key), std::move(value));
    if (attempt.skippedRows > 0) {
        Debug::LogWarning("Preferences: ignored ", attempt.skippedRows, " unreadable values in ", Quoted(file_));
    }
}

void PreferenceStore::Close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int PreferenceStore::GetInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return 0;
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : 0;
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }

std::string PreferenceStore::GetString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return {};
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PreferenceStore::Set(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found != values_.end() && found->second == value && !unwritten_.contains(key)) return;
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        found->second = std::move(value);
    }
    if (db_ == nullptr) return;
    std::string failure;
    if (WriteThrough(found->first, found->second, failure)) {
        if (auto stale = unwritten_.find(key); stale != unwritten_.end()) unwritten_.erase(stale);
        return;
    }
    unwritten_.insert(found->first);
    Debug::LogError("Preferences: could not write \"", found->first, "\" to ", Quoted(file_), " (", failure,
               "); the value is kept in memory and retried at the next save");
}

bool PreferenceStore::WriteThrough(const std::string& key, const Value& value, std::string& failure) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text64(upsert_, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    // Outside any explicit transaction, the statement commits on its own.
    const bool written = sqlite3_step(upsert_) == SQLITE_DONE;
    if (!written) failure = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return written;
}

void PreferenceStore::Save() {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) return;
    std::string failure;
    for (auto key = unwritten_.begin(); key != unwritten_.end();) {
        key = WriteThrough(*key, values_.find(*key)->second, failure) ? unwritten_.erase(key) : std::next(key);
    }
    if (!unwritten_.empty()) {
        Debug::LogError("Preferences: ", unwritten_.size(), " values still could not be written to ", Quoted(file_), " (",
                   failure, ")");
    }
    // Copies the WAL into the database and syncs both; with synchronous=NORMAL this is the step that survives power
    // loss.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        Debug::LogError("Preferences: could not save ", Quoted(file_), " to disk (", sqlite3_errmsg(db_), ")");
    }
}

bool PreferenceStore::IsPersistent() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

}  // namespace engine

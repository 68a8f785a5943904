#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <system_error>
#include <thread>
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
// Opening happens once, before play: waiting there for another instance creating or checking the file costs little.
constexpr int OpenBusyTimeoutMs = 5000;
// Switching to WAL takes the whole file, which another instance opening it at the same moment may hold for a while;
// SQLite does not always wait on its own for that lock, so the switch is retried.
constexpr int JournalSwitchTries = 50;
constexpr auto JournalSwitchPause = std::chrono::milliseconds(100);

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

bool MeansBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// A file: URI for a path, with the bytes a URI reserves escaped.
std::string FileUri(const fs::path& file, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

sqlite3* OpenConnection(const std::string& name, int flags, Attempt& attempt) {
    const int code = sqlite3_open_v2(name.c_str(), &attempt.db, flags, nullptr);
    if (code != SQLITE_OK) {
        attempt.reason = attempt.db != nullptr ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(code);
        sqlite3_close_v2(attempt.db);
        attempt.db = nullptr;
        attempt.trouble = Trouble::Unusable;
        return nullptr;
    }
    sqlite3_extended_result_codes(attempt.db, 1);
    sqlite3_busy_timeout(attempt.db, OpenBusyTimeoutMs);
    // Until the file is known to be ours, closing must neither fold a WAL into it nor delete that WAL: a damaged
    // file is moved aside as it was found.
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return attempt.db;
}

Outcome ReadRows(Attempt& attempt) {
    Outcome outcome = Run(attempt.db, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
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
    if (!outcome.Ok()) attempt.rows.clear();
    return outcome;
}

// The full check and the schema; a new, empty file gets the table when it can be written.
Outcome CheckFile(Attempt& attempt, bool writable) {
    // The file is tiny, so the full check costs next to nothing. Unlike the quick one it also finds records whose
    // bytes were changed into keys out of order, which would otherwise be read as changed values.
    std::string verdict;
    Outcome outcome = Run(attempt.db, "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        if (verdict.empty()) verdict = ColumnText(row, 0);
    });
    if (!outcome.Ok()) return outcome;
    if (verdict != "ok") return {SQLITE_CORRUPT, "integrity check: " + verdict};

    std::string expected = "table prefs CREATE TABLE ";
    expected += TableDefinition;
    std::vector<std::string> schema;
    if (outcome = ReadSchema(attempt.db, schema); !outcome.Ok()) return outcome;
    if (schema.empty() && writable) {
        // IF NOT EXISTS and the write lock make a second instance creating the same file at once harmless.
        outcome =
            Run(attempt.db, std::string("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS ") + TableDefinition + "; COMMIT");
        if (!outcome.Ok()) {
            Run(attempt.db, "ROLLBACK");
            // Not a sign of damage whatever the code: the file was empty.
            return {SQLITE_CANTOPEN, "cannot create the table: " + outcome.message};
        }
        if (outcome = ReadSchema(attempt.db, schema); !outcome.Ok()) return outcome;
    }
    if (schema.empty()) return {};  // a new file that cannot be written holds nothing
    if (schema.size() != 1 || schema.front() != expected) {
        return {SQLITE_FORMAT, "not a preferences database of this game (unexpected tables)"};
    }
    return ReadRows(attempt);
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
    if (!OpenConnection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, attempt)) return attempt;
    if (Outcome outcome = CheckFile(attempt, true); !outcome.Ok()) return Fail(attempt, outcome);
    if (sqlite3_db_readonly(attempt.db, "main") == 1) return Fail(attempt, Trouble::Unusable, "the file is read-only");

    // WAL keeps each commit cheap. With NORMAL a commit is handed to the OS unsynced, which a crash of the process
    // cannot undo; only power loss can, back to the last checkpoint, which Save() makes and syncs.
    std::string mode;
    Outcome outcome;
    for (int tries = 1;; ++tries) {
        outcome = Run(attempt.db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); });
        if (outcome.Ok() || !MeansBusy(outcome.code) || tries == JournalSwitchTries) break;
        std::this_thread::sleep_for(JournalSwitchPause);
    }
    if (!outcome.Ok()) return Fail(attempt, Trouble::Unusable, "cannot switch to WAL: " + outcome.message);
    if (mode != "wal") {
        // Some file systems lack the shared memory WAL needs; a rollback journal synced at every commit is as safe.
        if (outcome = Run(attempt.db, "PRAGMA synchronous=FULL"); !outcome.Ok()) return Fail(attempt, outcome);
    } else if (outcome = Run(attempt.db, "PRAGMA synchronous=NORMAL"); !outcome.Ok()) {
        return Fail(attempt, outcome);
    }
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(attempt.db, BusyTimeoutMs);
    return attempt;
}

// For a file that cannot be written (read-only folder or mount): its values, read without writing anything.
// Read-only mode still needs the WAL's shared-memory file; where that cannot be made either, the file is read as
// immutable, which sees what the last checkpoint (every save and every exit) put in the main file.
Attempt OpenReadOnly(const fs::path& file) {
    Attempt attempt;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        attempt = Attempt();
        if (!OpenConnection(FileUri(file, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, attempt)) continue;
        const Outcome outcome = CheckFile(attempt, false);
        if (outcome.Ok()) {
            sqlite3_close_v2(attempt.db);
            attempt.db = nullptr;
            return attempt;
        }
        attempt = Fail(attempt, outcome);
        if (attempt.trouble == Trouble::Damaged) return attempt;
    }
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
    std::error_code error;
    if (attempt.trouble == Trouble::Unusable && fs::is_regular_file(file_, error)) {
        // Out of reach for writing is not lost: the player's progress is read, and this run's changes stay in memory.
        Attempt readOnly = OpenReadOnly(file_);
        if (readOnly.trouble == Trouble::None) {
            Debug::LogWarning("Preferences: cannot write ", Quoted(file_), " (", attempt.reason,
                       "); read its values and keeping changes in memory only");
            attempt = std::move(readOnly);
            attempt.trouble = Trouble::Unusable;
            attempt.reason.clear();
        }
    }
    if (attempt.trouble != Trouble::None) {
        if (!attempt.reason.empty()) {
            Debug::LogError("Preferences: cannot use ", Quoted(file_), " (", attempt.reason,
                       "); keeping preferences in memory only");
        }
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

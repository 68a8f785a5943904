/*
 * Puts damaged, foreign, empty or unreachable files where a store expects its database, then
 * checks what the store reads, logs and leaves on disk. Each damage recipe prepares a file that
 * nobody holds open any more; a store opened on it must rename it, log one line and start from
 * defaults. Separate tests cover the log files beside a database, two moves in a row, an empty
 * file, single bad rows and locations that cannot hold a database. Wherever log lines are counted,
 * the capture starts after the preparation, so the lines belong to the store under test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/LogCapture.h"
#include "tests/engine/prefs/SampleValues.h"
#include "tests/support/TempDir.h"

namespace {

using engine::PreferenceStore;
namespace fs = std::filesystem;

// The temporary stream dies at the end of the statement, which flushes and closes the file before
// the caller goes on. Opening truncates, so nothing of a longer old file remains behind the new
// bytes.
void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses a connection of its own and creates the database if there is none. A failed ASSERT_EQ
// leaves only this function, so callers go on and the test must look at HasFatalFailure.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Repeats a 34-byte phrase and cuts it to size: Garbage(64) is two copies, 68 bytes, less the last
// four. Equal sizes give equal bytes, so a test can compute the expected content again instead of
// keeping it.
std::string Garbage(std::size_t size) {
    std::string bytes;
    while (bytes.size() < size) bytes += "these bytes were never a database\n";
    bytes.resize(size);
    return bytes;
}

// The store closes on return, so the caller edits a complete file that nobody has open. The 300
// values of 100 characters take more than 30000 bytes, which gives the page edits below several
// pages to hit.
void FillStore(const fs::path& file) {
    PreferenceStore store(file);
    test::WriteSamples(store);
    for (int i = 0; i < 300; ++i) store.SetString("filler " + std::to_string(i), std::string(100, 'x'));
}

// Works for moved files too, because the log suffix stays at the very end of their names.
bool IsLogFile(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.ends_with("-wal") || name.ends_with("-shm");
}

// Every file moved aside, log files included.
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    // The order of directory entries is unspecified, so callers must not tie a position in the
    // result to the order of the moves.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
    }
    return found;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The damage is a plain function pointer, which only lambdas without captures convert
// to.
struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

// GoogleTest finds this through the argument's namespace and prints the name in its messages
// instead of the struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

const DamageCase DamageCases[] = {
    {"NotADatabase", [](const fs::path& file) { WriteBytes(file, Garbage(5000)); }},
    {"CorruptTablePage",
     [](const fs::path& file) {
         FillStore(file);
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 8192u);
         // These bytes cover the page's b-tree header. Page 1, with the file header and the
         // schema, stays intact, so the file still passes for a database until the table is read.
         bytes.replace(4096, 64, Garbage(64));  // page 2: the table's root
         WriteBytes(file, bytes);
     }},
    {"Truncated",
     [](const fs::path& file) {
         FillStore(file);
         // Half of a file of whole pages ends on a page or in the middle of one, so 123 more bytes
         // never land on a page boundary: 40960 bytes become 20603, five pages of 4096 and 123
         // bytes.
         fs::resize_file(file, fs::file_size(file) / 2 + 123);  // mid-page
     }},
    {"UnreadableSchema",
     [](const fs::path& file) {
         FillStore(file);
         // The stored statement lacks its closing parenthesis, so the next connection fails when
         // it parses the schema. Without writable_schema SQLite would refuse the UPDATE.
         Sql(file, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs (key TEXT PRIMARY';");
     }},
    {"WrongTableLayout",
     [](const fs::path& file) { Sql(file, "CREATE TABLE prefs (key TEXT, amount REAL, note BLOB);"); }},
    {"ForeignDatabase",
     [](const fs::path& file) {
         Sql(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"KeysOutOfOrder",  // record bytes changed so that a key reads as another one: only the full check sees it
     [](const fs::path& file) {
         {
             // The inner scope closes the store, so the rows are in the database file itself, not
             // in its log, when the bytes are read below.
             PreferenceStore store(file);
             store.SetInt("key-bravo", 1);
             store.SetInt("key-mike", 2);
             store.SetInt("key-zulu", 3);
         }
         std::string bytes = ReadBytes(file);
         const std::size_t at = bytes.find("key-zulu");
         ASSERT_NE(at, std::string::npos);
         // A second copy of the key would keep its old text and turn this into another kind of
         // damage.
         ASSERT_EQ(bytes.find("key-zulu", at + 1), std::string::npos);
         // Both keys have eight bytes, so no offset or length in the record changes. The new key
         // sorts before key-bravo but sits where key-zulu was, after key-mike.
         bytes.replace(at, 8, "key-alfa");
         WriteBytes(file, bytes);
     }},
    {"ExtraTable",
     [](const fs::path& file) {
         FillStore(file);
         // The prefs table and its rows stay healthy; one table too many is enough for the store
         // to turn the file down.
         Sql(file, "CREATE TABLE extra (x);");
     }},
};

// Its tests run under the prefix Kinds/, so the plain tests below can use the same suite name
// without being part of this fixture.
class PreferenceStoreDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(PreferenceStoreDamage, FileIsMovedAsideWithALogLineAndPlayStartsFromDefaults) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    GetParam().damage(file);
    // A failed ASSERT inside a recipe only ends that recipe; without this check the test would go
    // on with a file that was never damaged as planned.
    if (HasFatalFailure()) return;
    const std::string damagedBytes = ReadBytes(file);

    test::LogCapture log;
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        // Several recipes wrote these very keys before the damage, so defaults here show that no
        // old value was carried over.
        for (const auto& [key, value] : test::SampleInts) EXPECT_EQ(store.GetInt(key), 0) << key;
        for (const auto& [key, value] : test::SampleStrings) EXPECT_EQ(store.GetString(key), "") << key;
        store.SetInt("Mission", 4);
    }

    const std::vector<fs::path> aside = AsideFiles(folder.path());
    std::vector<fs::path> asideDatabases;
    for (const fs::path& path : aside) {
        if (!IsLogFile(path)) asideDatabases.push_back(path);
    }
    ASSERT_EQ(asideDatabases.size(), 1u);
    const fs::path& moved = asideDatabases.front();
    // The whole name must match, so a first move without a name clash adds nothing after the time
    // stamp.
    EXPECT_TRUE(std::regex_match(moved.filename().string(), std::regex(R"(prefs\.sqlite\.damaged-\d{8}T\d{6}Z)")))
        << moved;
    EXPECT_EQ(ReadBytes(moved), damagedBytes);

    ASSERT_EQ(log.Sink().Lines().size(), 1u);
    const std::string& line = log.Sink().Lines().front();
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(moved.string()), std::string::npos) << line;

    PreferenceStore reopened(file);  // the fresh file is healthy: no second move, no second line
    EXPECT_EQ(reopened.GetInt("Mission"), 4);
    // Compared with the earlier count, not with 1, because log files may have moved along with the
    // database.
    EXPECT_EQ(AsideFiles(folder.path()).size(), aside.size());
    EXPECT_EQ(log.Sink().Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreferenceStoreDamage, testing::ValuesIn(DamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(PreferenceStoreDamage, LogFilesMoveAlongWithTheirDatabase) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    WriteBytes(file, Garbage(5000));
    WriteBytes(file.string() + "-wal", Garbage(700));
    WriteBytes(file.string() + "-shm", Garbage(300));
    { PreferenceStore store(file); }
    std::vector<fs::path> databases;
    for (const fs::path& path : AsideFiles(folder.path())) {
        if (!IsLogFile(path)) databases.push_back(path);
    }
    ASSERT_EQ(databases.size(), 1u);
    // SQLite looks for a log under the database's full name plus the suffix, so the suffix must
    // follow the time stamp for the moved files to stay a set.
    EXPECT_EQ(ReadBytes(databases.front().string() + "-wal"), Garbage(700));
    EXPECT_TRUE(fs::exists(databases.front().string() + "-shm"));  // its content is SQLite's to rebuild
    EXPECT_EQ(AsideFiles(folder.path()).size(), 3u);
}

TEST(PreferenceStoreDamage, EachDamagedFileKeepsItsOwnName) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    for (int round = 0; round < 2; ++round) {  // usually within one second, so within one time stamp
        // The sizes 4000 and 4001 tell the two files apart afterwards, in whatever order they are
        // listed. The second round overwrites the fresh database that the first round's store left
        // here.
        WriteBytes(file, Garbage(4000 + round));
        PreferenceStore store(file);
    }
    const std::vector<fs::path> aside = AsideFiles(folder.path());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadBytes(aside[0]).size(), ReadBytes(aside[1]).size());
}

TEST(PreferenceStoreDamage, EmptyFileIsANewStore) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    // SQLite takes a file of zero bytes as an empty database, so this is no damage.
    WriteBytes(file, "");
    test::LogCapture log;
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("kill", 9);
    }
    EXPECT_TRUE(AsideFiles(folder.path()).empty());
    EXPECT_TRUE(log.Sink().Lines().empty());
    EXPECT_EQ(PreferenceStore(file).GetInt("kill"), 9);
}

TEST(PreferenceStoreDamage, UnreadableValuesAreSkippedAndTheRestKept) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    {
        PreferenceStore store(file);
        store.SetInt("kept", 3);
    }
    // One value is 2^40, beyond a 32-bit int, and the others are a fraction and a blob: none can
    // be returned as an int or a string. The table itself is sound, so the file must stay in
    // place.
    Sql(file, "INSERT INTO prefs VALUES ('huge', 1099511627776), ('real', 1.5), ('blob', x'00ff');");
    test::LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("kept"), 3);
    for (const char* key : {"huge", "real", "blob"}) {
        EXPECT_EQ(store.GetInt(key), 0) << key;
        EXPECT_EQ(store.GetString(key), "") << key;
    }
    EXPECT_EQ(log.Sink().Count("ignored 3 unreadable values"), 1);
    EXPECT_TRUE(AsideFiles(folder.path()).empty());
}

// Places where no database can live: the store logs once and keeps working in memory.
struct UnusableCase {
    const char* name;
    fs::path (*prepare)(const testing_support::TempDir& folder);  // gives the store's file
};

void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

const UnusableCase UnusableCases[] = {
    {"UnderARegularFile",
     [](const testing_support::TempDir& folder) {
         // A regular file cannot have children, so neither the database nor a folder for it can be
         // created under this path.
         WriteBytes(folder.path() / "plain", "a file, not a folder");
         return folder.path() / "plain" / "prefs.sqlite";
     }},
    {"IsAFolder",
     [](const testing_support::TempDir& folder) {
         fs::create_directory(folder.path() / "prefs.sqlite");
         return folder.path() / "prefs.sqlite";
     }},
};

class PreferenceStoreUnusable : public testing::TestWithParam<UnusableCase> {};

TEST_P(PreferenceStoreUnusable, WorksInMemoryAndLogsOnce) {
    testing_support::TempDir folder;
    const fs::path file = GetParam().prepare(folder);
    test::LogCapture log;
    PreferenceStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    test::WriteSamples(store);
    store.Save();
    test::ExpectSamples(store);

    // Counted after the writes and the Save, so those must not log again for a store that already
    // reported its state.
    ASSERT_EQ(log.Sink().Lines().size(), 1u);
    EXPECT_NE(log.Sink().Lines().front().find(file.string()), std::string::npos) << log.Sink().Lines().front();
    EXPECT_EQ(log.Sink().Count("in memory only"), 1);
    EXPECT_TRUE(AsideFiles(folder.path()).empty());  // out of reach is not damaged: nothing is moved
}

INSTANTIATE_TEST_SUITE_P(Location, PreferenceStoreUnusable, testing::ValuesIn(UnusableCases),
                         [](const testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

}  // namespace

// The one resource cache: names, the safe-path check, content before generated, stand-ins remembered.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/assets/ResourceCache.h"
#include "engine/core/BufferLogSink.h"
#include "engine/core/Debug.h"
#include "tests/support/TempDir.h"

namespace resource_tests {

// A resource kind of this test only: a text file's first line; a file starting with '!' is broken.
struct Note {
    std::string text;
    // Counts calls of the loader over all caches, which is how the tests tell a cached answer from
    // a second read. It is static, so it outlives a test and the fixture resets it.
    static inline int reads = 0;
};

// Another kind, to show that the same name is one entry per type.
struct Shout {
    std::string text;
};

}  // namespace resource_tests

namespace engine {

// The cache finds out how to load a type through this template, so a new kind of resource needs
// its own specialisation, declared before the first use with that type. Builtin is optional: Note
// has one and Shout does without.
template <>
struct ResourceLoader<resource_tests::Note> {
    static constexpr const char* kKind = "Note";
    // Ends the cache's failure line, as in "Note '...' couldn't be loaded: ...; an empty note
    // instead".
    static constexpr const char* kStandIn = "an empty note instead";
    static std::shared_ptr<resource_tests::Note> Load(const ResourceFile& file) {
        // Counted before the content is looked at, so a broken file counts as read.
        ++resource_tests::Note::reads;
        std::ifstream in(file.path);
        std::string text;
        std::getline(in, text);
        if (text.starts_with("!")) {
            Debug::Log("Note '", file.name, "' is broken: ", file.display);
            return StandIn();
        }
        return std::make_shared<resource_tests::Note>(resource_tests::Note{text});
    }
    static std::shared_ptr<resource_tests::Note> StandIn() {
        static const auto empty = std::make_shared<resource_tests::Note>();
        return empty;
    }
    // "@word" is made without a file.
    static std::shared_ptr<resource_tests::Note> Builtin(std::string_view name) {
        // Null says that the name isn't a built-in one, and the lookup goes on to the files.
        if (!name.starts_with("@")) return nullptr;
        return std::make_shared<resource_tests::Note>(resource_tests::Note{std::string(name.substr(1))});
    }
};

// Specialised for the const type, so it serves Load<const Shout>; a plain Shout would be a
// different type with no loader.
template <>
struct ResourceLoader<const resource_tests::Shout> {
    static constexpr const char* kKind = "Shout";
    static constexpr const char* kStandIn = "silence instead";
    static std::shared_ptr<const resource_tests::Shout> Load(const ResourceFile& file) {
        std::ifstream in(file.path);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // toupper is undefined for negative values other than EOF, which a plain char can hold,
        // hence the detour through unsigned char.
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return std::make_shared<const resource_tests::Shout>(resource_tests::Shout{text});
    }
    static std::shared_ptr<const resource_tests::Shout> StandIn() { return nullptr; }
};

}  // namespace engine

namespace resource_tests {
namespace {

using engine::ContentPaths;
using engine::ResourceCache;
using testing_support::TempDir;

class ResourceCacheTest : public ::testing::Test {
protected:
    ResourceCacheTest() {
        // The sink is a member of the fixture, so the destructor has to unregister it before the
        // object goes away.
        engine::Debug::AddSink(&log_);
        Note::reads = 0;
    }
    ~ResourceCacheTest() override { engine::Debug::RemoveSink(&log_); }

    TempDir content_, generated_;
    engine::BufferLogSink log_;
};

struct NameCase {
    const char* name;
    bool safe;
};

// The one check every resource, prefab and scene name passes.
TEST(ResourceNames, AreRelativeSegmentsOfPlainCharacters) {
    const NameCase cases[] = {
        {"textures/logo.png", true},
        {"sounds/gun 2.wav", true},
        {"meshes/air-craft/jet_1.json", true},
        {"fonts/Title.ttf", true},
        {"a..b/c", true},  // dots inside a segment climb nowhere
        {"", false},
        {"/dev/zero", false},
        {"/etc/passwd", false},
        {"../outside.png", false},
        {"textures/../../outside.png", false},
        {"textures/./logo.png", false},
        {"textures//logo.png", false},
        {"textures/", false},
        {"..", false},
        {".", false},
        {"textures\\logo.png", false},
        {"C:/logo.png", false},
        {"sound:sounds/gun", false},
        {"~/logo.png", false},
        {"textures/logo.png\n", false},
    };
    for (const NameCase& c : cases) EXPECT_EQ(ContentPaths::IsSafeName(c.name), c.safe) << '"' << c.name << '"';
    // Every character here is allowed, so the refusal is due to the length alone.
    EXPECT_FALSE(ContentPaths::IsSafeName(std::string(201, 'a')));
    // The explicit length keeps the zero byte and the b after it in the name. Built from the
    // literal alone, the view would end at "a" and pass.
    EXPECT_FALSE(ContentPaths::IsSafeName(std::string_view("a\0b", 3)));
}

TEST_F(ResourceCacheTest, ANameIsReadOnceAndSharedAndContentWinsOverGenerated) {
    content_.Write("notes/both.txt", "from content");
    generated_.Write("notes/both.txt", "from generated");
    generated_.Write("notes/made.txt", "made");
    ResourceCache cache(ContentPaths(content_.path(), generated_.path()));
    const auto both = cache.Load<Note>("notes/both.txt");
    EXPECT_EQ(both->text, "from content");
    EXPECT_EQ(cache.Load<Note>("notes/made.txt")->text, "made");
    EXPECT_EQ(cache.Load<Note>("notes/both.txt"), both);
    // Three loads of two names: the repeated one was answered from the cache.
    EXPECT_EQ(Note::reads, 2);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(log_.Lines().empty());

    // One entry per type and name: the same file is a second resource of another kind.
    EXPECT_EQ(cache.Load<const Shout>("notes/both.txt")->text, "FROM CONTENT");
    EXPECT_EQ(cache.size(), 3u);

    // Clearing forgets names; what is held lives on.
    cache.Clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(both->text, "from content");
    // The old note is still held by both, so its address can't have been reused and a different
    // pointer does mean a new read.
    EXPECT_NE(cache.Load<Note>("notes/both.txt"), both);
    EXPECT_EQ(Note::reads, 3);
}

struct BadCase {
    const char* name;
    const char* why;  // in the one log line
};

// Bad names, missing files and broken files: one line each, the stand-in, and the name remembered.
TEST_F(ResourceCacheTest, AFailedNameLogsOnceAndGivesTheStandInEveryTime) {
    content_.Write("notes/broken.txt", "!");
    content_.Write("notes/folder/inside.txt", "x");
    const TempDir outside;
    const auto secret = outside.Write("secret.txt", "secret");
    // The link's own name passes the name check. Only following it shows that it leads out of the
    // content folder.
    std::filesystem::create_symlink(secret, content_.path() / "notes/link.txt");
    ResourceCache cache(ContentPaths(content_.path(), generated_.path()));
    const BadCase cases[] = {
        {"/dev/zero", "Note '/dev/zero' couldn't be loaded: not a name under content/; an empty note instead"},
        {"../secret.txt", "not a name under content/"},
        {"notes/none.txt", "Note 'notes/none.txt' couldn't be loaded: content/notes/none.txt: no such file; an empty"},
        {"notes/folder", "content/notes/folder: no such file"},
        {"notes/link.txt", "content/notes/link.txt: outside the content folders"},
        {"notes/broken.txt", "Note 'notes/broken.txt' is broken: content/notes/broken.txt"},
    };
    for (const BadCase& c : cases) {
        log_.Clear();
        const auto first = cache.Load<Note>(c.name);
        EXPECT_EQ(first, engine::ResourceLoader<Note>::StandIn()) << c.name;
        EXPECT_EQ(cache.Load<Note>(c.name), first) << c.name;
        ASSERT_EQ(log_.Lines().size(), 1u) << c.name;
        EXPECT_NE(log_.Lines()[0].find(c.why), std::string::npos) << log_.Lines()[0];
    }
    EXPECT_EQ(Note::reads, 1);  // only the broken file was read, once
    // Failed names take up an entry each, even those refused before the disk was touched.
    EXPECT_EQ(cache.size(), std::size(cases));

    // A link that stays inside the content folder is followed.
    std::filesystem::create_symlink(content_.path() / "notes/folder/inside.txt", content_.path() / "notes/near.txt");
    EXPECT_EQ(cache.Load<Note>("notes/near.txt")->text, "x");
}

TEST_F(ResourceCacheTest, BuiltinNamesNeedNoFile) {
    ResourceCache cache(ContentPaths(content_.path()));
    const auto made = cache.Load<Note>("@hello");
    EXPECT_EQ(made->text, "hello");
    // Builtin makes a new note on each call, so equal pointers show that built-in names are cached
    // as well.
    EXPECT_EQ(cache.Load<Note>("@hello"), made);
    EXPECT_EQ(Note::reads, 0);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ResourceCacheTest, GetGoesThroughTheCacheInUse) {
    content_.Write("notes/a.txt", "a");
    EXPECT_EQ(ResourceCache::Get<Note>("notes/a.txt"), engine::ResourceLoader<Note>::StandIn());
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_NE(log_.Lines()[0].find("no content folder is in use"), std::string::npos) << log_.Lines()[0];
    {
        ResourceCache cache(ContentPaths(content_.path()));
        // Use takes the address of a cache owned by this block. The cache withdraws itself when it
        // ends, otherwise the instance would be left dangling.
        ResourceCache::Use(&cache);
        ASSERT_TRUE(ResourceCache::HasInstance());
        EXPECT_EQ(&ResourceCache::Instance(), &cache);
        // The same name failed a moment ago with no cache in use; that failure wasn't remembered.
        EXPECT_EQ(ResourceCache::Get<Note>("notes/a.txt")->text, "a");
        EXPECT_EQ(cache.size(), 1u);
    }
    EXPECT_FALSE(ResourceCache::HasInstance());  // a cache that ends is no longer in use
}

// Lookups from several threads at once read the file once and share the one copy.
TEST_F(ResourceCacheTest, ThreadsAskingAtOnceShareOneRead) {
    content_.Write("notes/a.txt", "a");
    // A file whose name merely begins like the missing one, which must not be taken for it.
    content_.Write("notes/none-here.txt.bak", "");
    ResourceCache cache(ContentPaths(content_.path()));
    // Sized before the threads start: each writes its own element, and nothing moves the storage
    // meanwhile.
    std::vector<std::shared_ptr<Note>> got(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, i] {
            got[i] = cache.Load<Note>("notes/a.txt");
            cache.Load<Note>("notes/none-here.txt");
        });
    }
    for (std::thread& t : threads) t.join();
    for (const auto& note : got) EXPECT_EQ(note, got[0]);
    EXPECT_EQ(got[0]->text, "a");
    EXPECT_EQ(Note::reads, 1);
    // Eight threads ask for the missing name, and the failure is still logged once.
    EXPECT_EQ(log_.Count("notes/none-here.txt"), 1);
}

}  // namespace
}  // namespace resource_tests

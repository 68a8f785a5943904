/*
 * Checks how Debug::Log joins its arguments into lines and hands them to the sinks added to it.
 * One test counts lines and heap allocations through a sink that stores no text; the other
 * compares what a buffer and two file sinks received. The sinks are locals that Debug knows by
 * address, so each test removes them before they go out of scope.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BufferLogSink.h"
#include "engine/core/Debug.h"
#include "engine/core/LogSink.h"
#include "engine/core/StreamLogSink.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Counts the lines it is given and keeps none.
class CountingSink : public LogSink {
public:
    void Write(LogLevel, std::string_view line) override {
        ++lines;
        // Only the length is kept, since storing the text could itself allocate and spoil the
        // count.
        last = line.size();
    }
    int lines = 0;
    std::size_t last = 0;
};

// Logs a line of its own while it is being written into another.
struct Chatty {
    friend std::ostream& operator<<(std::ostream& out, const Chatty&) {
        // Runs while the outer line is still half joined, so a stream shared by both calls would
        // mix their texts.
        Debug::Log("inner ", 1);
        return out << "chatty";
    }
};

TEST(DebugLog, LinesJoinedEveryFrameAllocateNothingOnceTheStreamHasGrown) {
    CountingSink sink;
    Debug::AddSink(&sink);
    Debug::Log("Jet (Clone) HP -> ", 100, " of ", 2.5f);
    Debug::Log("a line set in ", Chatty{}, " format");  // the inner line gets its own stream
    // Three lines from two calls: the nested one reaches the sink before the line that caused it,
    // which leaves last holding the outer line's length.
    EXPECT_EQ(sink.lines, 3);
    EXPECT_EQ(sink.last, std::string_view("a line set in chatty format").size());
    // Counting starts only now, after the calls above have let the streams grow.
    testing_support::countedAllocations = 0;
    testing_support::countingAllocations = true;
    for (int hp = 100; hp > 0; --hp) Debug::Log("Jet (Clone) HP -> ", hp, " of ", 2.5f);
    // Switched off before the check, so that nothing but the 100 log calls is counted.
    testing_support::countingAllocations = false;
#if !defined(__SANITIZE_ADDRESS__)  // allocations are counted in the build without sanitizers
    EXPECT_EQ(testing_support::countedAllocations, 0);
#endif
    Debug::RemoveSink(&sink);
    // The 3 lines from the warm-up plus 100 from the loop, where hp runs from 100 down to 1.
    EXPECT_EQ(sink.lines, 103);
}

// Each call writes its line unchanged, with its level beside it; a stream sink leaves out the lines
// below its least level.
TEST(DebugLog, EachLineKeepsItsTextAndCarriesItsLevel) {
    // Declared before the file sinks, so the folder outlives the files opened in it.
    const testing_support::TempDir folder;
    const std::string path = (folder.path() / "run.log").string();
    BufferLogSink buffer;
    {
        StreamLogSink file(path);
        StreamLogSink terse(path + ".terse", LogLevel::Warning);
        // Both files are checked before a sink is added: a failed ASSERT returns at once and would
        // otherwise leave Debug with pointers to dead locals.
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(terse.IsOpen());
        Debug::AddSink(&buffer);
        Debug::AddSink(&file);
        Debug::AddSink(&terse);
        Debug::Log("Enemy Spawned");
        Debug::Log("Mission Playerpref ", 5);
        Debug::LogWarning("Fuel on 'Fuel': Gasoline[", 2, "] is not set; it is left out");
        Debug::LogError("Scene 'X' couldn't be loaded");
        Debug::LogWarning("a warning in one part");
        Debug::RemoveSink(&terse);
        Debug::RemoveSink(&file);
        // The block ends here so that the file sinks are destroyed, and their output written out,
        // before the files are read back.
        Debug::RemoveSink(&buffer);
    }
    const std::vector<std::string> lines = {"Enemy Spawned", "Mission Playerpref 5",
                                            "Fuel on 'Fuel': Gasoline[2] is not set; it is left out",
                                            "Scene 'X' couldn't be loaded", "a warning in one part"};
    EXPECT_EQ(buffer.Lines(), lines);
    EXPECT_EQ(buffer.Levels(), (std::vector<LogLevel>{LogLevel::Info, LogLevel::Info, LogLevel::Warning,
                                                      LogLevel::Error, LogLevel::Warning}));
    // The least level is inclusive: Warning selects the two warnings and the error between them,
    // in the order they were logged.
    EXPECT_EQ(buffer.LinesAtLeast(LogLevel::Warning), (std::vector<std::string>{lines[2], lines[3], lines[4]}));
    EXPECT_EQ(buffer.LinesAtLeast(LogLevel::Error), std::vector<std::string>{lines[3]});
    auto read = [](const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(path), lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n" + lines[4] + "\n");
    EXPECT_EQ(read(path + ".terse"), lines[2] + "\n" + lines[3] + "\n" + lines[4] + "\n");
}

}  // namespace

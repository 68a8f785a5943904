#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/LogSink.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace {

// Counts the lines it is given and keeps none.
class CountingSink : public LogSink {
public:
    void Write(std::string_view line) override {
        ++lines;
        last = line.size();
    }
    int lines = 0;
    std::size_t last = 0;
};

// Logs a line of its own while it is being written into another.
struct Chatty {
    friend std::ostream& operator<<(std::ostream& out, const Chatty&) {
        Debug::Log("inner ", 1);
        return out << "chatty";
    }
};

TEST(DebugLog, LinesJoinedEveryFrameAllocateNothingOnceTheStreamHasGrown) {
    CountingSink sink;
    Debug::AddSink(&sink);
    Debug::Log("Jet (Clone) HP -> ", 100, " of ", 2.5f);
    Debug::Log("a line set in ", Chatty{}, " format");  // the inner line gets its own stream
    EXPECT_EQ(sink.lines, 3);
    EXPECT_EQ(sink.last, std::string_view("a line set in chatty format").size());
    testing_support::countedAllocations = 0;
    testing_support::countingAllocations = true;
    for (int hp = 100; hp > 0; --hp) Debug::Log("Jet (Clone) HP -> ", hp, " of ", 2.5f);
    testing_support::countingAllocations = false;
#if !defined(__SANITIZE_ADDRESS__)  // allocations are counted in the build without sanitizers
    EXPECT_EQ(testing_support::countedAllocations, 0);
#endif
    Debug::RemoveSink(&sink);
    EXPECT_EQ(sink.lines, 103);
}

}  // namespace

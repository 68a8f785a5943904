/*
 * Sends a short session of events through the design, logged and custom event classes and checks
 * what reaches the sinks: a JSON lines file, a memory sink, or the sink that TestWorld provides.
 * The event calls are static and reach whichever Analytics object is alive, so a test creates that
 * object and adds its sinks before sending. Other tests make the file impossible to write and
 * check that frames, the other sink and the log carry on as they should.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/BufferLogSink.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/analytics/Analytics.h"
#include "engine/services/analytics/CustomEvents.h"
#include "engine/services/analytics/DesignEvents.h"
#include "engine/services/analytics/JsonLinesSink.h"
#include "engine/services/analytics/LoggedEvents.h"
#include "tests/engine/services/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

using services_tests::ScopedEnv;
using testing_support::TempDir;
using testing_support::TestWorld;
using Json = nlohmann::json;

namespace {

// A file that is missing gives no lines, so the callers' size checks fail before they index. A raw
// line break inside an event would show up here as an extra line.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The game's calls, in the order a short session makes them.
void SendSession() {
    // Must come first, since design events sent before it are dropped.
    engine::DesignEvents::Initialize();
    engine::DesignEvents::NewDesignEvent("Menu");
    engine::LoggedEvents::LogEvent("Menu");
    engine::CustomEvents::LogCustom("Level-3");
    engine::DesignEvents::NewDesignEvent("Score", 2.5f);
    engine::CustomEvents::LogCustom("Player dead in Level-3");
    // Holds what JSON has to escape (quotes, a tab, a line break, a backslash) along with
    // characters beyond ASCII, to check that the name survives the round trip.
    engine::LoggedEvents::LogEvent("Player \"dead\"\tin\nLevel\\3 \u00e9\u2708");
}

// Service and name of the events in SendSession(), in the same order; change the two together.
// Entry 3 is the one sent with a value, which the tests check by that index.
const std::vector<std::pair<std::string, std::string>> kSession = {
    {"design", "Menu"},
    {"logged", "Menu"},
    {"custom", "Level-3"},
    {"design", "Score"},
    {"custom", "Player dead in Level-3"},
    {"logged", "Player \"dead\"\tin\nLevel\\3 \u00e9\u2708"},
};

class AnalyticsFile : public ::testing::Test {
protected:
    AnalyticsFile() { engine::Debug::AddSink(&log_); }
    // Debug was given a pointer to log_, so it has to be taken back before the member is
    // destroyed.
    ~AnalyticsFile() override { engine::Debug::RemoveSink(&log_); }

    TempDir temp_;
    // Uses temp_.path(), so temp_ must stay declared above it.
    ScopedEnv data_{"XDG_DATA_HOME", (temp_.path() / "xdg").string()};
    engine::BufferLogSink log_;
};

TEST_F(AnalyticsFile, EventsLandInTheUserDataFolderAsValidJsonLinesInOrder) {
    {
        // The inner block ends the Analytics object and its sink before the file is read back.
        engine::Analytics analytics;
        // AddSink takes over the sink and returns a reference to the base type; the cast gives
        // access to failed(), valid as long as analytics lives.
        auto& sink = static_cast<engine::JsonLinesSink&>(analytics.AddSink(std::make_unique<engine::JsonLinesSink>()));
        EXPECT_FALSE(std::filesystem::exists(temp_.path() / "xdg")) << "nothing is made before the first event";
        SendSession();
        EXPECT_FALSE(sink.failed());
    }
    const auto file = temp_.path() / "xdg" / "contrail" / "analytics.jsonl";
    const auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), kSession.size());
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Json event = Json::parse(lines[i]);  // throws, and fails the test, on anything but valid JSON
        ASSERT_TRUE(event.is_object());
        EXPECT_EQ(event.at("service"), kSession[i].first) << i;
        EXPECT_EQ(event.at("name"), kSession[i].second) << i;
        EXPECT_TRUE(std::regex_match(event.at("time").get<std::string>(), utc)) << event.at("time");
        EXPECT_EQ(event.contains("value"), i == 3) << i;
    }
    EXPECT_EQ(Json::parse(lines[3]).at("value"), 2.5);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(AnalyticsFile, ALaterRunAppendsToTheSameFile) {
    for (const char* name : {"first", "second"}) {
        // A new Analytics in each pass plays the part of a separate run. The second must add to
        // the file rather than start it afresh.
        engine::Analytics analytics;
        analytics.AddSink(std::make_unique<engine::JsonLinesSink>());
        engine::LoggedEvents::LogEvent(name);
    }
    const auto lines = FileLines(temp_.path() / "xdg" / "contrail" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[0]).at("name"), "first");
    EXPECT_EQ(Json::parse(lines[1]).at("name"), "second");
}

TEST_F(AnalyticsFile, DesignEventsBeforeInitializeAreDroppedWithOneLine) {
    engine::Analytics analytics;
    auto& memory =
        static_cast<engine::MemoryAnalyticsSink&>(analytics.AddSink(std::make_unique<engine::MemoryAnalyticsSink>()));
    // Two early events of different forms share one log line, and neither is kept for delivery
    // after Initialize(). When the tests share a process, this also needs Initialize() calls from
    // earlier tests not to carry over.
    engine::DesignEvents::NewDesignEvent("Early");
    engine::DesignEvents::NewDesignEvent("Earlier still", 1.0f);
    engine::LoggedEvents::LogEvent("Logged needs no initialising");
    engine::DesignEvents::Initialize();
    engine::DesignEvents::NewDesignEvent("Menu");
    EXPECT_EQ(memory.Names("design"), std::vector<std::string>{"Menu"});
    EXPECT_EQ(memory.Names("logged"), std::vector<std::string>{"Logged needs no initialising"});
    EXPECT_EQ(log_.Count("sent before DesignEvents::Initialize"), 1);
}

struct Unwritable {
    // Becomes part of the test's name, so GoogleTest needs it to be unique and free of spaces and
    // punctuation.
    const char* what;
    // A function rather than a string, because the temporary folder does not exist until the test
    // runs; the lambdas below capture nothing and so convert to this pointer.
    std::string (*path)(const TempDir&);
};

class UnwritableFiles : public ::testing::TestWithParam<Unwritable> {};

// Play goes on: frames run, other sinks get every event, and the log has one line however many
// events follow.
TEST_P(UnwritableFiles, LogOneLineAndPlayGoesOn) {
    TempDir temp;
    const std::string path = GetParam().path(temp);
    TestWorld w;
    auto& file = static_cast<engine::JsonLinesSink&>(
        w.runtime().analytics().AddSink(std::make_unique<engine::JsonLinesSink>(path)));
    ASSERT_TRUE(w.LoadScene("Sample"));
    // Five rounds of one event and ten frames give the 50 frames expected below, with failures in
    // the first round leaving four more rounds to go quietly.
    for (int i = 0; i < 5; ++i) {
        engine::CustomEvents::LogCustom("Level-" + std::to_string(i));
        w.Step(10);
    }
    EXPECT_EQ(engine::Time::frameCount(), 50);
    EXPECT_TRUE(file.failed());
    EXPECT_EQ(w.log().Count("Analytics: cannot write"), 1);
    EXPECT_TRUE(w.log().Contains(path));
    // The world's own memory sink stands beside the failing file sink and must miss nothing.
    EXPECT_EQ(w.analytics().Names("custom"),
              (std::vector<std::string>{"Level-0", "Level-1", "Level-2", "Level-3", "Level-4"}));
    EXPECT_NE(engine::GameObject::Find("Tower"), nullptr);
}

// The first two places fail when the folder or file is to be opened. Linux's /dev/full opens
// normally and refuses the data itself, which covers a failure that shows up at writing.
INSTANTIATE_TEST_SUITE_P(
    Places, UnwritableFiles,
    ::testing::Values(
        // Running as root, permissions stop nothing: a file standing where a folder should be does.
        Unwritable{"folderIsAFile",
                   [](const TempDir& t) { return (t.Write("data", "x") / "contrail" / "a.jsonl").string(); }},
        Unwritable{"fileIsAFolder",
                   [](const TempDir& t) {
                       std::filesystem::create_directories(t.path() / "analytics.jsonl");
                       return (t.path() / "analytics.jsonl").string();
                   }},
        Unwritable{"deviceIsFull", [](const TempDir&) { return std::string("/dev/full"); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(AnalyticsInTests, TheTestWorldKeepsEventsInMemoryInOrder) {
    TestWorld w;
    SendSession();
    // Stops the test on a wrong count, so the indexing below stays in range.
    ASSERT_EQ(w.analytics().events().size(), kSession.size());
    for (std::size_t i = 0; i < kSession.size(); ++i) {
        EXPECT_EQ(w.analytics().events()[i].service, kSession[i].first);
        EXPECT_EQ(w.analytics().events()[i].name, kSession[i].second);
    }
    EXPECT_EQ(w.analytics().events()[3].value, 2.5);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

fs::path CorpusOf(const std::string& target) { return fs::path(CONTRAIL_FUZZ_CORPUS) / target; }

class FuzzReplay : public testing::TestWithParam<fuzz::FuzzTarget> {};

// Each input once made a reader crash, hang, leak or run out of memory, or stands for a fault found another way:
// every one must now be refused or read cleanly (the sanitizer build checks "cleanly").
TEST_P(FuzzReplay, EveryFoundInputIsReadWithoutAFault) {
    const fs::path folder = CorpusOf(GetParam().name);
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << folder;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        GetParam().run(bytes.data(), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(fuzz::FuzzTargets()),
                         [](const testing::TestParamInfo<fuzz::FuzzTarget>& info) {
                             return std::string(info.param.name);
                         });

TEST(FuzzCorpus, EveryFolderBelongsToATarget) {
    for (const auto& entry : fs::directory_iterator(CONTRAIL_FUZZ_CORPUS)) {
        EXPECT_NE(fuzz::FindFuzzTarget(entry.path().filename().string()), nullptr) << entry.path();
    }
}

}  // namespace

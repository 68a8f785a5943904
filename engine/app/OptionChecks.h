#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

namespace engine {

// The command line's checks, each saying in one line what is wrong and, where it helps, what to do.
// The folder and file checks return an empty text when all is well.
class OptionChecks {
public:
    // A number of seconds: 0 or more, at most kMaxSeconds.
    static CLI::Validator Seconds();
    static constexpr double kMaxSeconds = 1e9;

    // A folder with a build list.
    static std::string ContentFolder(const std::filesystem::path& folder);
    // A folder the content generator has filled (it writes its stamp file last).
    static std::string GeneratedFolder(const std::filesystem::path& folder);
    // A file that can be written: made and removed again when it was not there.
    static std::string WritableFile(const std::string& option, const std::filesystem::path& file);
};

}  // namespace engine

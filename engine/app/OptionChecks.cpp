/*
 * Checks command-line values before a run uses them. Each check answers with an empty text for a
 * good value and a one-line message for a bad one; Seconds wraps that in a CLI11 validator, while
 * the others look at the disk.
 */
#include "engine/app/OptionChecks.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

CLI::Validator OptionChecks::Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // The whole text must be used up: "5s" stops at the s and is refused.
            if (text.empty() || error == std::errc::invalid_argument || stop != end || std::isnan(value)) {
                return "'" + text + "' is not a number of seconds";
            }
            // The sign is tested as well because "-0" is not below 0, and "-1e999" leaves value at
            // 0.
            if (value < 0 || text.front() == '-') return "'" + text + "' is negative: a run lasts 0 seconds or more";
            // On overflow from_chars leaves value untouched, so "1e999" shows only in error, while
            // "inf" parses and fails the comparison.
            if (error == std::errc::result_out_of_range || value > kMaxSeconds) {
                return "'" + text + "' is more seconds than a run can last: at most 1000000000";
            }
            return {};
        },
        "SECONDS");
}

std::string OptionChecks::ContentFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // With an error_code, a folder that can't be read counts as having no list instead of
    // throwing.
    if (std::filesystem::is_regular_file(folder / "build.json", error)) return {};
    return "the content folder '" + folder.string() + "' has no build list (build.json): it is not a content folder";
}

std::string OptionChecks::GeneratedFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / ".generated", error)) return {};
    return "the generated content folder '" + folder.string() +
           "' holds no generated content (sounds, textures, terrains, meshes): the build makes it (tools/build), or " +
           "run: contentgen '" + folder.string() + "'";
}

std::string OptionChecks::WritableFile(const std::string& option, const std::filesystem::path& file) {
    std::error_code error;
    // Asked before fopen, which creates a missing file.
    const bool existed = std::filesystem::exists(file, error);
    // Append mode keeps the contents of an existing file.
    std::FILE* out = std::fopen(file.c_str(), "ab");
    if (!out) return option + " '" + file.string() + "': the file can't be written (" + std::strerror(errno) + ")";
    std::fclose(out);
    if (!existed) std::filesystem::remove(file, error);
    return {};
}

}  // namespace engine

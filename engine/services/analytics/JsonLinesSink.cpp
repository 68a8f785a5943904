/*
 * Turns events into lines of a file opened on demand. Write opens it through Open, and any failure
 * goes to Fail, which sets failed_ for good, so later writes return at once and the error is
 * logged once.
 */
#include "engine/services/analytics/JsonLinesSink.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/services/device/UserFolders.h"

namespace engine {

JsonLinesSink::JsonLinesSink() = default;

JsonLinesSink::JsonLinesSink(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesSink::~JsonLinesSink() {
    if (out_ != nullptr) std::fclose(out_);
}

// Needs file_ to be set, which Open does before anything can fail.
void JsonLinesSink::Fail(const std::string& why) {
    Debug::LogError("Analytics: cannot write ", file_->string(), " (", why, "); analytics events are dropped");
    failed_ = true;
    if (out_ != nullptr) std::fclose(out_);
    out_ = nullptr;
}

bool JsonLinesSink::Open() {
    if (!file_) file_ = UserFolders::Data() / kFileName;
    std::error_code error;
    // An error here is not reported by itself: if the folder is missing, fopen fails next and
    // gives the reason.
    if (file_->has_parent_path()) std::filesystem::create_directories(file_->parent_path(), error);
    // Appends, so earlier runs' lines stay; "e" closes the file in child programs.
    out_ = std::fopen(file_->c_str(), "ae");
    if (out_ == nullptr) {
        Fail(std::strerror(errno));
        return false;
    }
    return true;
}

void JsonLinesSink::Write(const AnalyticsEvent& event) {
    if (failed_ || (out_ == nullptr && !Open())) return;
    nlohmann::json line = {{"service", event.service}, {"name", event.name}, {"time", event.time}};
    // Without a value the key is left out, not written as null.
    if (event.value) line["value"] = *event.value;
    // Invalid UTF-8 in a name is replaced rather than thrown on: an event never stops play.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
        Fail(std::strerror(errno));
    }
}

}  // namespace engine

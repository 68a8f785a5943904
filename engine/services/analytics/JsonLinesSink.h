#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/services/analytics/AnalyticsSink.h"

namespace engine {

// Appends one JSON object per event, one per line: {"service", "name", "time"[, "value"]}. Opened at
// the first event and flushed after each, so a crash keeps what was sent. A file that cannot be
// written logs one line, once; later events are dropped.
class JsonLinesSink final : public AnalyticsSink {
public:
    JsonLinesSink();  // analytics.jsonl in the user data folder
    explicit JsonLinesSink(std::filesystem::path file);
    ~JsonLinesSink() override;
    JsonLinesSink(const JsonLinesSink&) = delete;
    JsonLinesSink& operator=(const JsonLinesSink&) = delete;

    void Write(const AnalyticsEvent& event) override;
    bool failed() const { return failed_; }
    const std::optional<std::filesystem::path>& file() const { return file_; }

    static constexpr const char* kFileName = "analytics.jsonl";

private:
    bool Open();
    void Fail(const std::string& why);

    std::optional<std::filesystem::path> file_;  // unset: decided at the first event
    std::FILE* out_ = nullptr;
    bool failed_ = false;
};

}  // namespace engine

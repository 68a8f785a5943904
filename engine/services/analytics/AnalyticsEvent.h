#pragma once

#include <optional>
#include <string>

namespace engine {

// One event as the sinks receive it.
struct AnalyticsEvent {
    std::string service;  // "design", "logged" or "custom"
    std::string name;
    std::string time;  // UTC, ISO 8601 with milliseconds: "2026-12-23T06:35:20.123Z"
    std::optional<double> value;
};

}  // namespace engine

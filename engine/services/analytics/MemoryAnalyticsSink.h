#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/analytics/AnalyticsSink.h"

namespace engine {

// Keeps every event in memory, for tests and bots to read back.
class MemoryAnalyticsSink final : public AnalyticsSink {
public:
    void Write(const AnalyticsEvent& event) override { events_.push_back(event); }

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    std::vector<std::string> Names(std::string_view service) const;  // that service's event names, in order
    void Clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine

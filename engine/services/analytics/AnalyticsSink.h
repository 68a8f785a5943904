#pragma once

#include "engine/services/analytics/AnalyticsEvent.h"

namespace engine {

// Where analytics events go. A sink that fails says so in the debug log and never stops play.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const AnalyticsEvent& event) = 0;
};

}  // namespace engine

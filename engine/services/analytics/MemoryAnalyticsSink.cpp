/*
 * Picks one service's names from the stored events, in sending order, repeats included; an unknown
 * service gives an empty list.
 */
#include "engine/services/analytics/MemoryAnalyticsSink.h"

namespace engine {

std::vector<std::string> MemoryAnalyticsSink::Names(std::string_view service) const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : events_) {
        if (event.service == service) names.push_back(event.name);
    }
    return names;
}

}  // namespace engine

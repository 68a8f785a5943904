/*
 * Gates design events: they reach the running Analytics only after Initialize has set its flag.
 * The flag lives in that Analytics, so a new one needs Initialize again.
 */
#include "engine/services/analytics/DesignEvents.h"

#include <optional>

#include "engine/core/Debug.h"
#include "engine/services/analytics/Analytics.h"

namespace engine {
namespace {

void Send(std::string_view name, std::optional<double> value) {
    if (!Analytics::HasInstance()) return;
    Analytics& analytics = Analytics::Instance();
    if (!analytics.designInitialized()) {
        // SayOnce must come after the flag check, or a valid event would use up the one warning.
        if (analytics.SayOnce()) {
            Debug::LogWarning("Analytics: design event \"", name, "\" sent before DesignEvents::Initialize; dropped");
        }
        return;
    }
    analytics.Send("design", name, value);
}

}  // namespace

void DesignEvents::Initialize() {
    if (Analytics::HasInstance()) Analytics::Instance().InitializeDesign();
}

void DesignEvents::NewDesignEvent(std::string_view name) { Send(name, std::nullopt); }

// The float widens to double, so 0.1f is sent as about 0.100000001.
void DesignEvents::NewDesignEvent(std::string_view name, float value) { Send(name, value); }

}  // namespace engine

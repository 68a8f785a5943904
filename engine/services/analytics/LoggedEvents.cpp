/*
 * Forwards a name, without a value, to the running Analytics as "logged".
 */
#include "engine/services/analytics/LoggedEvents.h"

#include "engine/services/analytics/Analytics.h"

namespace engine {

void LoggedEvents::LogEvent(std::string_view name) {
    if (Analytics::HasInstance()) Analytics::Instance().Send("logged", name);
}

}  // namespace engine

#include "engine/services/analytics/LoggedEvents.h"

#include "engine/services/analytics/Analytics.h"

namespace engine {

void LoggedEvents::LogEvent(std::string_view name) {
    if (Analytics* analytics = Analytics::Current()) analytics->Send("logged", name);
}

}  // namespace engine

#include "engine/services/analytics/CustomEvents.h"

#include "engine/services/analytics/Analytics.h"

namespace engine {

void CustomEvents::LogCustom(std::string_view name) {
    if (Analytics* analytics = Analytics::Current()) analytics->Send("custom", name);
}

}  // namespace engine

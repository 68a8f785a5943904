/*
 * Forwards a name, without a value, to the running Analytics as "custom".
 */
#include "engine/services/analytics/CustomEvents.h"

#include "engine/services/analytics/Analytics.h"

namespace engine {

void CustomEvents::LogCustom(std::string_view name) {
    if (Analytics::HasInstance()) Analytics::Instance().Send("custom", name);
}

}  // namespace engine

/*
 * Stores a changed value before notifying the owner; assigning the same value notifies nobody.
 */
#include "engine/physics/TriggerFlag.h"

#include "engine/physics/Collider.h"

namespace engine {

TriggerFlag& TriggerFlag::operator=(bool value) {
    if (value == value_) return *this;
    value_ = value;
    owner_.TriggerFlagChanged();
    return *this;
}

}  // namespace engine

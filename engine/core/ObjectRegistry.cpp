/*
 * Hands out slots for live objects, reusing freed ones last in, first out. The generation steps on
 * both Register and Unregister, so a stale handle stops matching at once: a new slot is live at 1,
 * free at 2 and live again at 3.
 */
#include "engine/core/ObjectRegistry.h"

namespace engine {

ObjectHandle ObjectRegistry::Register(Object* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.object = object;
    // Generation 0 marks the empty handle, so a counter that wraps skips it.
    if (++slot.generation == 0) slot.generation = 1;
    return {index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectHandle handle) {
    if (handle.generation == 0 || handle.index >= slots_.size()) return;
    Slot& slot = slots_[handle.index];
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(handle.index);
}

}  // namespace engine

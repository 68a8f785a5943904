/*
 * Keeps one bit per place of the world's object array in step as objects join at the end or leave
 * by swapping with the last.
 */
#include "engine/physics/MovingObjects.h"

namespace engine {

void MovingObjects::Set(int index, bool on) {
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    std::uint64_t& word = words_[static_cast<std::size_t>(index) / 64];
    word = on ? word | bit : word & ~bit;
}

void MovingObjects::Appended(const btCollisionObjectArray& objects) {
    for (; size_ < objects.size(); ++size_) {
        if (static_cast<std::size_t>(size_) / 64 >= words_.size()) words_.push_back(0);
        btCollisionObject* object = objects[size_];
        const bool still = object->isStaticObject() && !object->isKinematicObject();
        if (still) {
            // As the island manager would leave it after every step.
            object->setIslandTag(-1);
            object->setCompanionId(-2);
            object->setHitFraction(1);
        }
        Set(size_, !still);
    }
}

void MovingObjects::Removed(int index, int before, int after) {
    // In nested removals the inner call has already lowered size_, so the outer one, with its
    // older count, stops here.
    if (after != before - 1 || before != size_ || index < 0 || index >= size_) return;  // none, or followed already
    --size_;
    // Removing place 1 of 5 copies bit 4 to bit 1, then clears bit 4.
    Set(index, Get(size_));
    Set(size_, false);
}

}  // namespace engine

#pragma once

#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace engine {

// Which places of a collision world's object array the per-step loops visit: every object but the
// static (not kinematic) ones, which sleep, never move by themselves and join no island, so those
// loops would only read them. One bit per place, kept as Bullet keeps the array: objects join at the end, and the last
// takes the place of one that leaves. Thousands of buildings then cost the loops a few words, not a
// cache line or two each.
class MovingObjects {
public:
    // Brings the bits up to the objects appended since; a no-op when they are in step.
    void Appended(const btCollisionObjectArray& objects);
    // The object at index left if the array went from `before` objects to `after`, the last taking its place.
    void Removed(int index, int before, int after);
    int size() const { return size_; }

    // Calls visit(index, object) in the array's order.
    template <class F>
    void ForEach(const btCollisionObjectArray& objects, F&& visit) const {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            for (std::uint64_t bits = words_[w]; bits; bits &= bits - 1) {
                const int index = static_cast<int>(w * 64) + std::countr_zero(bits);
                visit(index, objects[index]);
            }
        }
    }

private:
    bool Get(int index) const { return (words_[static_cast<std::size_t>(index) / 64] >> (index % 64)) & 1u; }
    void Set(int index, bool on);

    std::vector<std::uint64_t> words_;
    int size_ = 0;
};

}  // namespace engine

#pragma once

#include <vector>

namespace engine {

// The enabled components of one kind, for the renderer to walk without searching the scene.
// Each member keeps its slot, so adding and removing cost O(1); order is not kept.
template <class T>
class ComponentList {
public:
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        const auto last = items_.size() - 1;
        const auto at = static_cast<std::size_t>(slot);
        items_[at] = items_[last];
        slots_[at] = slots_[last];
        *slots_[at] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

}  // namespace engine

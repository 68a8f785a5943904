#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// While Instantiate copies a tree: references into the copied tree point at the copies,
// references outside it stay as they were. A flat table sorted on first lookup, so a context the
// world reuses for every copy allocates nothing once its table has grown.
class CloneContext {
public:
    void Clear() {
        map_.clear();
        sorted_ = true;
    }

    void Map(const Object* source, Object* copy) {
        if (!map_.empty() && Less(source, map_.back().first)) sorted_ = false;
        map_.emplace_back(source, copy);
    }

    const Object* Remap(const Object* source) const {
        Object* copy = Find(source);
        return copy ? copy : source;
    }

    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const {
        T* target = ref.get();
        if (!target) return ref;
        Object* copy = Find(static_cast<const Object*>(target));
        return copy ? Ref<T>(static_cast<T*>(copy)) : ref;
    }

private:
    using Entry = std::pair<const Object*, Object*>;
    static bool Less(const Object* a, const Object* b) { return std::less<const Object*>{}(a, b); }

    Object* Find(const Object* source) const {
        if (!sorted_) {
            std::sort(map_.begin(), map_.end(), [](const Entry& a, const Entry& b) { return Less(a.first, b.first); });
            sorted_ = true;
        }
        auto it = std::lower_bound(map_.begin(), map_.end(), source,
                                   [](const Entry& e, const Object* key) { return Less(e.first, key); });
        return it != map_.end() && it->first == source ? it->second : nullptr;
    }

    mutable std::vector<Entry> map_;
    mutable bool sorted_ = true;
};

}  // namespace engine

#pragma once

#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// While Instantiate copies a tree: references into the copied tree point at the copies,
// references outside it stay as they were.
class CloneContext {
public:
    void Map(const Object* source, Object* copy) { map_[source] = copy; }

    const Object* Remap(const Object* source) const {
        auto it = map_.find(source);
        return it != map_.end() ? it->second : source;
    }

    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const {
        T* target = ref.get();
        if (!target) return ref;
        auto it = map_.find(static_cast<const Object*>(target));
        return it != map_.end() ? Ref<T>(static_cast<T*>(it->second)) : ref;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

// Slot and generation of a live object; generation 0 is the empty handle.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(ObjectHandle a, ObjectHandle b) = default;
};

// Maps handles to live objects, so references can tell a destroyed target from a live one.
// Slots are reused with a new generation; main thread only.
class ObjectRegistry {
public:
    static ObjectHandle Register(Object* object);
    static void Unregister(ObjectHandle handle);

    static Object* Resolve(ObjectHandle handle) {
        if (handle.generation == 0 || handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

    static std::size_t LiveCount() { return slots_.size() - free_.size(); }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    static inline std::vector<Slot> slots_;
    static inline std::vector<std::uint32_t> free_;
};

}  // namespace engine

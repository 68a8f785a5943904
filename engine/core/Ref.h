/*
 * Holds only a handle and asks ObjectRegistry for the object on each access, so a Ref neither owns
 * its target nor keeps it alive. Reads go through get(), which gives null for an empty or outdated
 * handle; test the Ref before using -> or *.
 */
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/ObjectRegistry.h"

namespace engine {

// A weak reference to an object or component: reads as empty once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    ObjectHandle handle() const { return handle_; }
    static Ref FromHandle(ObjectHandle handle) {
        Ref r;
        r.handle_ = handle;
        return r;
    }

    // Compares the live targets, not the handles: two Refs whose different targets are both
    // destroyed are equal, and equal to nullptr.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    ObjectHandle handle_;
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {

// Defined after Object.h is included, because calling handle() needs the full Object type.
template <class T>
Ref<T>::Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : ObjectHandle{}) {}

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Argument.h"
#include "engine/core/Name.h"
#include "engine/core/TypeId.h"

namespace engine {

class Component;
class ReadContext;
class CloneContext;

// Per-frame callbacks a type overrides; types that do not override one are never called for it.
enum CallbackBits : std::uint8_t {
    kCallsFixedUpdate = 1 << 0,
    kCallsUpdate = 1 << 1,
    kCallsLateUpdate = 1 << 2,
    kCallsOnGUI = 1 << 3,
};

// How one field type is read from a scene file and copied by Instantiate.
struct FieldOps {
    void (*read)(const nlohmann::json& value, void* field, ReadContext& context);
    void (*copy)(const void* source, void* target, CloneContext& context);
    const char* typeName;
};

struct FieldInfo {
    std::string name;
    std::function<void*(void*)> access;  // object -> field
    const FieldOps* ops = nullptr;
};

struct MethodInfo {
    std::string name;
    Name id;
    TypeId parameter = nullptr;  // nullptr: takes no argument
    std::string parameterTypeName;
    std::function<void(void* object, const void* argument)> call;

    // Calls with arg when its type fits (an int passed to a float is converted; a method without a
    // parameter ignores the argument). Returns false and calls nothing when it does not fit.
    bool Call(void* object, Argument arg) const;
};

// What the engine knows of a component or value type: its name, factory, fields and named methods.
class TypeInfoBase {
public:
    virtual ~TypeInfoBase() = default;

    const std::string& name() const { return name_; }
    TypeId id() const { return id_; }
    std::uint8_t callbacks() const { return callbacks_; }
    bool IsComponent() const { return isComponent_; }
    bool IsBehaviour() const { return isBehaviour_; }  // a Behaviour or derived from one

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(Name name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const std::vector<std::unique_ptr<MethodInfo>>& methods() const { return methods_; }

    virtual Component* CreateComponent() const { return nullptr; }
    // Recycling a component's memory: end it as delete would but keep the storage, start a new one
    // in that storage as CreateComponent would, or give the storage back.
    virtual void* DestroyInPlace(Component* component) const;
    virtual Component* ConstructInPlace(void* storage) const;
    virtual void Deallocate(void* storage) const;
    virtual bool Is(const Component& component) const = 0;  // the component is of this type or derives from it

    // Copies every described field from one instance to another, remapping references.
    void CopyFields(const void* source, void* target, CloneContext& context) const;

    void SetName(std::string name) { name_ = std::move(name); }

protected:
    void AddField(FieldInfo field);
    void AddMethod(std::unique_ptr<MethodInfo> method);

    std::string name_;
    TypeId id_ = nullptr;
    std::uint8_t callbacks_ = 0;
    bool isComponent_ = false;
    bool isBehaviour_ = false;
    std::vector<FieldInfo> fields_;
    std::vector<std::unique_ptr<MethodInfo>> methods_;
    std::vector<std::pair<std::uint32_t, const MethodInfo*>> methodsById_;  // sorted by id
};

// The description of T, built once from T::Describe(TypeInfo<T>&) when T has one.
// Field and Method are defined in engine/core/Describe.h, which Describe bodies include.
template <class T>
class TypeInfo final : public TypeInfoBase {
public:
    static TypeInfo& Get() {
        static TypeInfo info;
        return info;
    }

    template <class M, class C>
    TypeInfo& Field(std::string name, M C::*member);
    template <class F>
    TypeInfo& Method(std::string name, F method);

    Component* CreateComponent() const override;
    void* DestroyInPlace(Component* component) const override;
    Component* ConstructInPlace(void* storage) const override;
    void Deallocate(void* storage) const override;
    bool Is(const Component& component) const override;

    // A component type's fields are reached through its Component base; a value type's directly.
    static T* Self(void* p) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(p));
        } else {
            return static_cast<T*>(p);
        }
    }

private:
    TypeInfo();
};

class Behaviour;

namespace detail {

// A type overrides a callback when the member found through it is not the one Behaviour declares.
// A callback it hides from us (not public) counts as overridden: calling an empty one is harmless.
#define CONTRAIL_OVERRIDES(T, Callback)                                                       \
    [] {                                                                                    \
        if constexpr (requires { &T::Callback; }) {                                          \
            return !std::is_same_v<decltype(&T::Callback), void (Behaviour::*)()>;           \
        } else {                                                                              \
            return true;                                                                      \
        }                                                                                     \
    }()

template <class T>
constexpr std::uint8_t CallbackMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint8_t mask = 0;
        if (CONTRAIL_OVERRIDES(T, FixedUpdate)) mask |= kCallsFixedUpdate;
        if (CONTRAIL_OVERRIDES(T, Update)) mask |= kCallsUpdate;
        if (CONTRAIL_OVERRIDES(T, LateUpdate)) mask |= kCallsLateUpdate;
        if (CONTRAIL_OVERRIDES(T, OnGUI)) mask |= kCallsOnGUI;
        return mask;
    }
}
#undef CONTRAIL_OVERRIDES

}  // namespace detail

template <class T>
TypeInfo<T>::TypeInfo() {
    id_ = TypeIdOf<T>();
    name_ = typeid(T).name();
    isComponent_ = std::is_base_of_v<Component, T>;
    isBehaviour_ = std::is_base_of_v<Behaviour, T>;
    callbacks_ = detail::CallbackMaskOf<T>();
    if constexpr (requires(TypeInfo<T>& t) { T::Describe(t); }) T::Describe(*this);
}

template <class T>
Component* TypeInfo<T>::CreateComponent() const {
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        return new T();
    } else {
        return nullptr;
    }
}

// Only types CreateComponent can make are recycled: the storage came from its new T().
template <class T>
void* TypeInfo<T>::DestroyInPlace(Component* component) const {
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        T* typed = static_cast<T*>(component);
        typed->~T();
        return static_cast<void*>(typed);
    } else {
        return TypeInfoBase::DestroyInPlace(component);
    }
}

template <class T>
Component* TypeInfo<T>::ConstructInPlace(void* storage) const {
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        return ::new (storage) T();
    } else {
        return TypeInfoBase::ConstructInPlace(storage);
    }
}

template <class T>
void TypeInfo<T>::Deallocate(void* storage) const {
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        if constexpr (requires { T::operator delete(storage); }) {
            T::operator delete(storage);
        } else if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete(storage, std::align_val_t(alignof(T)));
        } else {
            ::operator delete(storage);
        }
    } else {
        TypeInfoBase::Deallocate(storage);
    }
}

template <class T>
bool TypeInfo<T>::Is(const Component& component) const {
    if constexpr (std::is_base_of_v<Component, T>) {
        return dynamic_cast<const T*>(&component) != nullptr;
    } else {
        (void)component;
        return false;
    }
}

}  // namespace engine

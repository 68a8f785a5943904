/*
 * Ties an engine object to one game object and to the description of its own type. Both pointers
 * start null and are private, so it falls to the friend classes to fill them in; the accessors
 * that go through them work only after that.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Argument.h"
#include "engine/core/Name.h"
#include "engine/core/Object.h"

namespace engine {

// Forward declarations are enough here because the members below just hold or return pointers and
// references to these types.
class GameObject;
class Transform;
class TypeInfoBase;
class World;

// A part of one game object. Behaviours add callbacks; plain components (Transform) only hold state.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    void SendMessage(std::string_view method) const;
    template <class A>
    void SendMessage(std::string_view method, const A& arg) const;

    // Dereferences type_, which is still null during construction, so a constructor must not call
    // it.
    const TypeInfoBase& type() const { return *type_; }
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class TemplatePool;

    GameObject* gameObject_ = nullptr;
    const TypeInfoBase* type_ = nullptr;
    int typeIndexSlot_ = -1;
    bool destroyPending_ = false;
};

}  // namespace engine

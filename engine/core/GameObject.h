#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Argument.h"
#include "engine/core/Component.h"
#include "engine/core/Name.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class TemplatePool;
class World;

// A named, tagged node of a scene: a transform and an ordered list of components.
class GameObject final : public Object {
public:
    // Creates a live, active object in the running scene; it wakes at once.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    // Identity
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Activation
    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    // Components
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfoBase& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;  // reuses out
    template <class T>
    T* GetComponentInParent() const;

    // Messages: every component with a method of that name, in order; no receiver is not an error.
    // Inactive objects receive nothing.
    void SendMessage(Name method) const { SendMessageArgument(method, {}); }
    void SendMessage(std::string_view method) const;
    template <class A>
    void SendMessage(Name method, const A& arg) const;
    template <class A>
    void SendMessage(std::string_view method, const A& arg) const;
    void SendMessageArgument(Name method, Argument arg) const;

    // Finding, in the loaded scenes; active objects only.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);  // reuses out

    bool isTemplate() const { return isTemplate_; }
    bool isLive() const { return world_ != nullptr; }
    bool IsDestroyPending() const { return destroyPending_; }
    int sceneId() const { return sceneId_; }

    // Staged objects belong to no scene yet: scene loading and prefabs build them, then hand them
    // over to the world (or keep them as templates).
    static std::unique_ptr<GameObject> CreateStaged(std::string name);

private:
    friend class World;
    friend class Transform;
    friend class TemplatePool;

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component, const TypeInfoBase& type, std::uint8_t callbacks);
    bool ComputeActiveInHierarchy() const;

    template <class T>
    static void CollectInChildren(const Transform& t, bool includeInactive, std::vector<T*>& out);
    template <class T>
    static T* FirstInChildren(const Transform& t, bool includeInactive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // staged objects are not live; the world sets this
    bool destroyPending_ = false;
    bool isTemplate_ = false;
    bool dontDestroyOnLoad_ = false;
    int sceneId_ = 0;
    World* world_ = nullptr;
    int worldSlot_ = -1;
    int tagSlot_ = -1;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;

    // Recycling, kept by TemplatePool
    struct KeptStorage {
        void* storage;  // an ended component's memory
        const TypeInfoBase* type;
    };
    ObjectHandle copyOf_;                   // the root of a copy: the template it was instantiated from
    bool recyclable_ = false;               // part of a template's copy
    mutable TemplatePool* pool_ = nullptr;  // a template: the pool keeping retired copies of it
    std::vector<KeptStorage> retired_;      // the template's components, ended
    std::vector<KeptStorage> spares_;       // components added in a past life, ended
};

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
    return static_cast<T*>(AddComponent(TypeInfo<T>::Get()));
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::FirstInChildren(const Transform& t, bool includeInactive) {
    const GameObject* object = t.gameObject();
    if (!includeInactive && !object->activeInHierarchy_ && !object->isTemplate_) return nullptr;
    if (T* found = object->GetComponent<T>()) return found;
    for (const Transform* child : t.children()) {
        if (T* found = FirstInChildren<T>(*child, includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(const Transform& t, bool includeInactive, std::vector<T*>& out) {
    const GameObject* object = t.gameObject();
    if (!includeInactive && !object->activeInHierarchy_ && !object->isTemplate_) return;
    for (const auto& c : object->components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    for (const Transform* child : t.children()) CollectInChildren<T>(*child, includeInactive, out);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FirstInChildren<T>(transform_, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(transform_, includeInactive, out);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren<T>(transform_, includeInactive, out);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* found = t->gameObject()->template GetComponent<T>()) return found;
    }
    return nullptr;
}

namespace detail {

// Messages carry strings as std::string and objects as GameObject*, whatever the caller passed.
template <class A, class F>
void WithMessageArgument(const A& arg, F&& send) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, std::string>) {
        send(Argument::Of(arg));
    } else if constexpr (std::is_convertible_v<const A&, std::string_view>) {
        const std::string text{std::string_view(arg)};
        send(Argument::Of(text));
    } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<GameObject, std::remove_pointer_t<D>>) {
        GameObject* object = const_cast<GameObject*>(static_cast<const GameObject*>(arg));
        send(Argument::Of(object));
    } else {
        send(Argument::Of(arg));
    }
}

}  // namespace detail

template <class A>
void GameObject::SendMessage(Name method, const A& arg) const {
    detail::WithMessageArgument(arg, [&](Argument a) { SendMessageArgument(method, a); });
}

template <class A>
void GameObject::SendMessage(std::string_view method, const A& arg) const {
    const Name id = Name::Lookup(method);
    if (id.empty()) return;  // nobody ever described a method of that name
    SendMessage(id, arg);
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class A>
void Component::SendMessage(std::string_view method, const A& arg) const {
    gameObject_->SendMessage(method, arg);
}

}  // namespace engine

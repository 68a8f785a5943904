/*
 * Implements scene objects: their tag, active state, components and messages. An object built by
 * CreateStaged has no world, so changes to it only set fields; once world_ is set, the same calls
 * also tell the world, which handles the effects. Components are added through Attach whether they
 * are new or built in recycled storage, and the static finders pass their search to the running
 * engine's world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/TemplatePool.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // The transform is a member and does not pass through Attach, so its owner and type are set
    // here.
    transform_.gameObject_ = this;
    transform_.type_ = &TypeInfo<Transform>::Get();
}

GameObject::~GameObject() {
    // A template going away takes its retired copies with it.
    if (pool_) pool_->Drop(*this);
    TemplatePool::FreeStorage(*this);
}

std::unique_ptr<GameObject> GameObject::CreateStaged(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().world().CreateObject(std::move(name), parent);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is kept because the world is told of both: the object already carries the new
    // one when TagChanged runs.
    const std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (world_) world_->TagChanged(*this, old);
}

void GameObject::SetActive(bool active) {
    // Compares the object's own flag, not its state in the hierarchy: an object under an inactive
    // parent can still be switched, and that shows once the parent is active.
    if (active == activeSelf_) return;
    activeSelf_ = active;
    if (world_) world_->UpdateActivation(*this);
}

// One inactive ancestor is enough to make the result false, even if the object's own flag is true.
bool GameObject::ComputeActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf_) return false;
    }
    return true;
}

Component* GameObject::AddComponent(const TypeInfoBase& type) {
    // A recycled copy adding what its last life added builds it in that one's storage.
    if (Component* spare = TemplatePool::BuildInSpare(*this, type)) {
        return Attach(std::unique_ptr<Component>(spare), type, type.callbacks());
    }
    Component* component = type.CreateComponent();
    // Room to keep it as a spare when this copy is recycled (allocating here, not then).
    if (component) TemplatePool::ReserveSpare(*this);
    if (!component) {
        Debug::LogWarning("AddComponent: '", type.name(), "' is not a component type that can be created");
        return nullptr;
    }
    return Attach(std::unique_ptr<Component>(component), type, type.callbacks());
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfoBase& type, std::uint8_t callbacks) {
    Component* raw = component.get();
    // Owner, type and callback mask are set before ComponentAdded, so the world receives a
    // component that is ready to use.
    raw->gameObject_ = this;
    raw->type_ = &type;
    if (Behaviour* behaviour = Behaviour::Of(*raw)) behaviour->callbackMask_ = callbacks;
    components_.push_back(std::move(component));
    if (world_) world_->ComponentAdded(*this, *raw);
    return raw;
}

void GameObject::SendMessage(std::string_view method) const {
    const Name id = Name::Lookup(method);
    // An empty Name means that no method of that name was ever described, so no component could
    // receive it.
    if (!id.empty()) SendMessageArgument(id, {});
}

void GameObject::SendMessageArgument(Name method, Argument arg) const {
    if (!activeInHierarchy_) return;
    // Index loop: a receiver may add components; the ones it adds are not called.
    const std::size_t count = components_.size();
    // The second test guards against a receiver that leaves the list shorter: with 3 components at
    // the start and 2 left, index 2 is not read.
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* component = components_[i].get();
        const MethodInfo* info = component->type_->FindMethod(method);
        if (!info) continue;
        // A misfit is logged for that component alone, and the ones after it still get the
        // message.
        if (!info->Call(component, arg)) {
            Debug::LogWarning("SendMessage ", method.str(), " has a wrong argument for ", component->type_->name(), " on '",
                       name_, "': it takes ", info->parameterTypeName);
        }
    }
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().world().Find(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current().world().FindFirstWithTag(tag); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Current().world().FindWithTag(tag, out);
    return out;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    Engine::Current().world().FindWithTag(tag, out);
}

}  // namespace engine

#include "engine/core/TemplatePool.h"

#include "engine/core/Behaviour.h"
#include "engine/core/CloneContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

TemplatePool::~TemplatePool() { DropAll(); }

// ---- retiring ----

bool TemplatePool::CanRetire(const GameObject& root) {
    if (root.copyOf_.generation == 0) return false;
    auto* original = dynamic_cast<GameObject*>(ObjectRegistry::Resolve(root.copyOf_));
    return original && original->isTemplate_ && SameShape(*original, root);
}

bool TemplatePool::SameShape(const GameObject& original, const GameObject& copy) {
    // Components added in the copy's life may follow the template's (they become spares).
    if (copy.components_.size() < original.components_.size()) return false;
    for (std::size_t i = 0; i < original.components_.size(); ++i) {
        if (copy.components_[i]->type_ != original.components_[i]->type_) return false;
    }
    const auto& children = original.transform_.children_;
    const auto& copies = copy.transform_.children_;
    if (children.size() != copies.size()) return false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!SameShape(*children[i]->gameObject(), *copies[i]->gameObject())) return false;
    }
    return true;
}

void TemplatePool::Retire(GameObject& root) {
    // The components end now, children first, exactly when a freed copy's would: destructors run
    // and every handle into the tree goes.
    EndTree(*static_cast<GameObject*>(ObjectRegistry::Resolve(root.copyOf_)), root);
    // The destructors may have reached the template (a callback of a trigger exit): without it the
    // tree has nowhere to wait and is freed.
    auto* original = dynamic_cast<GameObject*>(ObjectRegistry::Resolve(root.copyOf_));
    if (!original) {
        Tree orphan;
        Take(root, orphan);
        Free(orphan);
        return;
    }
    Pool& pool = PoolOf(*original);
    if (pool.count == pool.retired.size()) pool.retired.emplace_back();
    Take(root, pool.retired[pool.count++]);
}

void TemplatePool::EndTree(const GameObject& original, GameObject& copy) {
    const auto& children = original.transform_.children_;
    const auto& copies = copy.transform_.children_;
    for (std::size_t i = children.size(); i-- > 0;) EndTree(*children[i]->gameObject(), *copies[i]->gameObject());
    EndContents(copy, original.components_.size());
}

void TemplatePool::EndContents(GameObject& object, std::size_t kept) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        const TypeInfoBase* type = object.components_[i]->type_;
        auto& into = i < kept ? object.retired_ : object.spares_;
        into.push_back({type->DestroyInPlace(object.components_[i].release()), type});
    }
    object.components_.clear();
    object.transform_.RetireHandle();
    object.RetireHandle();
}

void TemplatePool::Take(GameObject& object, Tree& tree) {
    tree.emplace_back(&object);
    auto& children = object.transform_.children_;
    for (Transform* child : children) Take(*child->gameObject(), tree);
    object.transform_.parent_ = nullptr;
    children.clear();
}

// ---- reviving ----

bool TemplatePool::Fits(const GameObject& source, const Tree& tree, std::size_t& index) {
    if (index >= tree.size()) return false;
    const GameObject& copy = *tree[index++];
    if (copy.retired_.size() != source.components_.size()) return false;
    for (std::size_t i = 0; i < copy.retired_.size(); ++i) {
        if (copy.retired_[i].type != source.components_[i]->type_) return false;
    }
    for (const Transform* child : source.transform_.children_) {
        if (!Fits(*child->gameObject(), tree, index)) return false;
    }
    return true;
}

GameObject* TemplatePool::Revive(const GameObject& original, CloneContext& context,
                                 std::vector<std::unique_ptr<GameObject>>& staged) {
    auto it = pools_.find(Key(original.handle()));
    if (it == pools_.end()) return nullptr;
    Pool& pool = it->second;
    while (pool.count > 0) {
        Tree& tree = pool.retired[--pool.count];
        std::size_t index = 0;
        // The template may have changed shape since this copy was made: such a copy is freed.
        if (Fits(original, tree, index) && index == tree.size()) {
            const std::size_t first = staged.size();
            index = 0;
            Rebuild(original, tree, index, context, staged);
            tree.clear();
            return staged[first].get();
        }
        Free(tree);
    }
    return nullptr;
}

void TemplatePool::Reset(GameObject& object, const GameObject& source) {
    // Every field as the constructor and the copy leave it; the strings and lists keep their storage.
    object.name_ = source.name_;
    object.tag_ = source.tag_;
    object.layer_ = source.layer_;
    object.activeSelf_ = source.activeSelf_;
    object.activeInHierarchy_ = false;
    object.destroyPending_ = false;
    object.isTemplate_ = false;
    object.dontDestroyOnLoad_ = false;
    object.sceneId_ = 0;
    object.world_ = nullptr;
    object.worldSlot_ = -1;
    object.tagSlot_ = -1;
    object.copyOf_ = {};
    object.pool_ = nullptr;
    object.recyclable_ = true;
    object.RenewHandle();
    Transform& transform = object.transform_;
    transform.localPosition_ = source.transform_.localPosition_;
    transform.localRotation_ = source.transform_.localRotation_;
    transform.localScale_ = source.transform_.localScale_;
    transform.parent_ = nullptr;
    transform.children_.clear();
    transform.hasChanged = false;
    transform.typeIndexSlot_ = -1;
    transform.destroyPending_ = false;
    transform.RenewHandle();
}

void TemplatePool::Rebuild(const GameObject& source, Tree& tree, std::size_t& index, CloneContext& context,
                           std::vector<std::unique_ptr<GameObject>>& staged) {
    // As a new copy is made, in the storage of a retired one: each component is constructed anew in
    // its old memory, so nothing of its last life survives; fields are copied afterwards.
    std::unique_ptr<GameObject> copy = std::move(tree[index++]);
    Reset(*copy, source);
    context.Map(&source, copy.get());
    context.Map(&source.transform_, &copy->transform_);
    for (std::size_t i = 0; i < source.components_.size(); ++i) {
        const Component& from = *source.components_[i];
        Component* made = copy->retired_[i].type->ConstructInPlace(copy->retired_[i].storage);
        auto* madeBehaviour = dynamic_cast<Behaviour*>(made);
        auto* sourceBehaviour = dynamic_cast<const Behaviour*>(&from);
        if (madeBehaviour && sourceBehaviour) madeBehaviour->enabled_ = sourceBehaviour->enabled_;
        copy->Attach(std::unique_ptr<Component>(made), *from.type_, from.type_->callbacks());
        context.Map(&from, made);
    }
    copy->retired_.clear();
    GameObject* raw = copy.get();
    staged.push_back(std::move(copy));
    for (const Transform* child : source.transform_.children_) {
        const std::size_t childIndex = staged.size();
        Rebuild(*child->gameObject(), tree, index, context, staged);
        GameObject* childCopy = staged[childIndex].get();
        childCopy->transform_.parent_ = &raw->transform_;
        raw->transform_.children_.push_back(&childCopy->transform_);
    }
}

void TemplatePool::Prepare(const GameObject& original, const std::vector<std::unique_ptr<GameObject>>& staged,
                           std::size_t first) {
    for (std::size_t i = first; i < staged.size(); ++i) {
        staged[i]->retired_.reserve(staged[i]->components_.size());
        staged[i]->recyclable_ = true;
    }
    PoolOf(original).retired.emplace_back().reserve(staged.size() - first);
}

// ---- pools ----

TemplatePool::Pool& TemplatePool::PoolOf(const GameObject& original) {
    original.pool_ = this;
    return pools_[Key(original.handle())];
}

std::size_t TemplatePool::RetiredCount(const GameObject& original) const {
    auto it = pools_.find(Key(original.handle()));
    return it != pools_.end() ? it->second.count : 0;
}

void TemplatePool::Drop(const GameObject& original) {
    auto it = pools_.find(Key(original.handle()));
    if (it == pools_.end()) return;
    Pool& pool = it->second;
    for (std::size_t i = 0; i < pool.count; ++i) Free(pool.retired[i]);
    pools_.erase(it);
}

void TemplatePool::DropAll() {
    for (auto& [key, pool] : pools_) {
        const ObjectHandle handle{static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32)};
        if (auto* original = dynamic_cast<GameObject*>(ObjectRegistry::Resolve(handle))) original->pool_ = nullptr;
        for (std::size_t i = 0; i < pool.count; ++i) Free(pool.retired[i]);
    }
    pools_.clear();
}

void TemplatePool::Free(Tree& tree) {
    for (auto& object : tree) FreeStorage(*object);
    tree.clear();
}

// ---- one object's storage ----

Component* TemplatePool::BuildInSpare(GameObject& object, const TypeInfoBase& type) {
    auto& spares = object.spares_;
    for (std::size_t i = 0; i < spares.size(); ++i) {
        if (spares[i].type != &type) continue;
        void* storage = spares[i].storage;
        spares[i] = spares.back();
        spares.pop_back();
        return type.ConstructInPlace(storage);
    }
    return nullptr;
}

void TemplatePool::ReserveSpare(GameObject& object) {
    if (object.recyclable_) object.spares_.reserve(object.components_.size() + 1);
}

void TemplatePool::FreeStorage(GameObject& object) {
    for (const auto& kept : object.retired_) kept.type->Deallocate(kept.storage);
    object.retired_.clear();
    for (const auto& kept : object.spares_) kept.type->Deallocate(kept.storage);
    object.spares_.clear();
}

}  // namespace engine

/*
 * Keeps destroyed copies of prefab templates and hands them out for reuse. Retire ends a copy's
 * components through EndTree and EndContents, leaving their raw storage listed on each object, and
 * Take flattens the hierarchy into a list in the template's pool. TakeFitting later picks such a
 * list, and a Revival walks it from the front, renewing the objects and constructing components in
 * the kept storage. Take and Fits share one order, parent before children, and have to change
 * together.
 */
#include "engine/core/TemplatePool.h"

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
    // Types must match position by position: for a template [A, B], a copy [A, B, C] passes and
    // [A, C, B] does not.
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

// Call only after CanRetire said yes: EndTree pairs the two trees by index without checking. The
// caller must have let go of root, whose ownership passes to a Tree.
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
    // Slots from count on are emptied trees whose storage is reused; a new one is added only when
    // none is left.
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
        // The first kept components are the template's, listed in its order for Build; later ones
        // were added in the copy's life. release() stops the unique_ptr from deleting a component
        // whose storage is to be kept.
        auto& into = i < kept ? object.retired_ : object.spares_;
        into.push_back({type->DestroyInPlace(object.components_[i].release()), type});
    }
    object.components_.clear();
    object.transform_.RetireHandle();
    object.RetireHandle();
}

void TemplatePool::Take(GameObject& object, Tree& tree) {
    // Takes ownership of the raw pointer. A root with children A (holding A1) and B gives root, A,
    // A1, B.
    tree.emplace_back(&object);
    auto& children = object.transform_.children_;
    for (Transform* child : children) Take(*child->gameObject(), tree);
    object.transform_.parent_ = nullptr;
    children.clear();
}

// ---- reviving ----

bool TemplatePool::Fits(const GameObject& source, const Tree& tree, std::size_t& index) {
    // index is shared across the recursion and counts the objects visited so far. Too few objects
    // fail here; too many are caught by the caller's size test.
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

TemplatePool::Tree* TemplatePool::TakeFitting(const GameObject& original) {
    auto it = pools_.find(Key(original.handle()));
    if (it == pools_.end()) return nullptr;
    Pool& pool = it->second;
    while (pool.count > 0) {
        // Newest first. The tree returned stays in its slot just past count, so it has to be used
        // up before another copy of this template retires.
        Tree& tree = pool.retired[--pool.count];
        std::size_t index = 0;
        // The template may have changed shape since this copy was made: such a copy is freed.
        if (Fits(original, tree, index) && index == tree.size()) return &tree;
        Free(tree);
    }
    return nullptr;
}

std::unique_ptr<GameObject> TemplatePool::Revival::NextObject() {
    // Every field a copy does not take from its source, as the constructor leaves it; the strings
    // and lists keep their storage.
    std::unique_ptr<GameObject> object = std::move(tree_[next_++]);
    object->activeInHierarchy_ = false;
    object->destroyPending_ = false;
    object->isTemplate_ = false;
    object->dontDestroyOnLoad_ = false;
    object->sceneId_ = 0;
    object->world_ = nullptr;
    object->worldSlot_ = -1;
    object->tagSlot_ = -1;
    object->copyOf_ = {};
    object->pool_ = nullptr;
    object->recyclable_ = true;
    // EndContents retired the old handle, so the object needs a new one for its next life.
    object->RenewHandle();
    Transform& transform = object->transform_;
    transform.parent_ = nullptr;
    transform.children_.clear();
    transform.hasChanged = false;
    transform.typeIndexSlot_ = -1;
    transform.destroyPending_ = false;
    transform.RenewHandle();
    return object;
}

Component* TemplatePool::Revival::Build(GameObject& copy, std::size_t index) {
    const auto& kept = copy.retired_[index];
    return kept.type->ConstructInPlace(kept.storage);
}

// The storage now belongs to live components; left listed, FreeStorage would deallocate it under
// them.
void TemplatePool::Revival::Built(GameObject& copy) { copy.retired_.clear(); }

void TemplatePool::Prepare(const GameObject& original, const std::vector<std::unique_ptr<GameObject>>& staged,
                           std::size_t first) {
    for (std::size_t i = first; i < staged.size(); ++i) {
        staged[i]->retired_.reserve(staged[i]->components_.size());
        staged[i]->recyclable_ = true;
    }
    // An empty slot past count for this copy: with first = 2 and five staged objects it has room
    // for three.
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
        // Undoes Key: generation 3 and index 7 are stored as 0x300000007, the low half being the
        // index. A template that no longer resolves is skipped, but its trees are still freed.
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
        // Order among spares does not matter, so the last one fills the gap. The entry goes before
        // construction, as its storage is about to be in use.
        spares[i] = spares.back();
        spares.pop_back();
        return type.ConstructInPlace(storage);
    }
    return nullptr;
}

void TemplatePool::ReserveSpare(GameObject& object) {
    // Enough for every present component and one more, so that EndContents can list spares without
    // allocating.
    if (object.recyclable_) object.spares_.reserve(object.components_.size() + 1);
}

void TemplatePool::FreeStorage(GameObject& object) {
    // The components' destructors have already run, so only raw storage is given back.
    for (const auto& kept : object.retired_) kept.type->Deallocate(kept.storage);
    object.retired_.clear();
    for (const auto& kept : object.spares_) kept.type->Deallocate(kept.storage);
    object.spares_.clear();
}

}  // namespace engine

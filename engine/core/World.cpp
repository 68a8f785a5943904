/*
 * Owns the live objects and drives them from adoption to destruction. New objects are staged
 * first, then adopted: registered in the tag, type and callback indexes, woken and enabled, with
 * their starts queued for RunStarts; RunList then calls only started behaviours. Destruction is
 * queued by handle and carried out by ProcessDestroys, which runs the end callbacks, unregisters
 * the subtree and either frees it or retires it to the template pool. Removal leaves null entries
 * in objects_ and the callback lists, which Compact closes up. Objects remember their slots in
 * these lists, so any move has to update the slot too.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/CloneContext.h"
#include "engine/core/Debug.h"
#include "engine/core/Scratch.h"
#include "engine/core/TypeInfo.h"

namespace engine {

World::World(Clock& clock) : clock_(clock), scheduler_(clock) {}

World::~World() {
    // Ending the run: every object ends with its callbacks, persistent ones included.
    endingAll_ = true;
    for (auto& object : objects_) {
        // Roots only, as EndSubtree covers their descendants; ending a child here as well would
        // walk it twice.
        if (object && !object->transform()->parent()) EndSubtree(*object);
    }
    pool_.DropAll();
    scheduler_.Clear();
    for (auto& list : lists_) list.clear();
    pendingStarts_.clear();
    // Children before parents is not required: Transform links are not followed while deleting.
    objects_.clear();
}

// ---- objects ----

GameObject* World::CreateObject(std::string name, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> staged;
    staged.push_back(GameObject::CreateStaged(std::move(name)));
    GameObject* object = staged.back().get();
    // The new object keeps its local pose under the parent. It has no world yet, so SetParent
    // doesn't activate it; Adopt does.
    if (parent) object->transform()->SetParent(parent, false);
    Adopt(std::move(staged));
    return object;
}

void World::Register(GameObject& object) {
    object.world_ = this;
    object.sceneId_ = sceneId_;
    // AdoptStaged sets the real slot once the object is placed in objects_.
    object.worldSlot_ = -1;
    auto& bucket = tags_[object.tag_];
    // Remembering the place in the bucket lets TagChanged take the object out without a search.
    object.tagSlot_ = static_cast<int>(bucket.size());
    bucket.push_back(&object);
    RegisterComponent(object.transform_);
    for (auto& component : object.components_) RegisterComponent(*component);
}

// Files the component under its exact type, then a behaviour into one list for each callback its
// type overrides.
void World::RegisterComponent(Component& component) {
    auto& bucket = types_[component.type_->id()];
    component.typeIndexSlot_ = static_cast<int>(bucket.size());
    bucket.push_back(&component);
    if (auto* behaviour = Behaviour::Of(component)) {
        for (int kind = 0; kind < kListCount; ++kind) {
            // Bit n of the mask selects list n, so a mask of 6 files the behaviour in lists 1 and
            // 2.
            if (behaviour->callbackMask_ & (1u << kind)) {
                behaviour->listSlot_[kind] = static_cast<int>(lists_[kind].size());
                lists_[kind].push_back(behaviour);
            }
        }
    }
}

void World::UnregisterComponent(Component& component) {
    auto it = types_.find(component.type_->id());
    if (it != types_.end() && component.typeIndexSlot_ >= 0) {
        auto& bucket = it->second;
        const auto slot = static_cast<std::size_t>(component.typeIndexSlot_);
        // The last entry fills the gap, so removal costs the same for any size but changes the
        // order: taking slot 1 out of four moves the entry at 3 to 1.
        bucket[slot] = bucket.back();
        bucket[slot]->typeIndexSlot_ = static_cast<int>(slot);
        bucket.pop_back();
    }
    // Reset after the swap, because a component that was itself last has just had its slot written
    // again.
    component.typeIndexSlot_ = -1;
    if (auto* behaviour = Behaviour::Of(component)) {
        for (int kind = 0; kind < kListCount; ++kind) {
            if (behaviour->listSlot_[kind] >= 0) {
                // Emptied rather than closed up, so the other behaviours keep their order and
                // their slots until Compact runs.
                lists_[kind][static_cast<std::size_t>(behaviour->listSlot_[kind])] = nullptr;
                behaviour->listSlot_[kind] = -1;
                listsDirty_ = true;
            }
        }
        if (behaviour->pendingStart_) {
            // Takes out the raw pointer that RunStarts would otherwise follow after the component
            // is gone.
            std::erase(pendingStarts_, behaviour);
            behaviour->pendingStart_ = false;
        }
        scheduler_.RemoveOwner(*behaviour);
    }
}

void World::Adopt(std::vector<std::unique_ptr<GameObject>> staged) { AdoptStaged(staged); }

void World::AdoptStaged(std::vector<std::unique_ptr<GameObject>>& staged) {
    // Roots: parentless, or under a live object (staged objects are not live yet).
    Scratch<GameObject*> roots;
    // Has to run before the registration below: once every staged object has a world, each child
    // would look like one placed under a live object and be taken for a root.
    for (const auto& object : staged) {
        const Transform* parent = object->transform()->parent();
        if (!parent || parent->gameObject()->world_) roots->push_back(object.get());
    }
    for (auto& staging : staged) {
        GameObject& object = *staging;
        // The whole batch is registered before any of it wakes, so an Awake can already find every
        // object of it by type or tag.
        Register(object);
        object.worldSlot_ = static_cast<int>(objects_.size());
        objects_.push_back(std::move(staging));
        ++objectCount_;
    }
    staged.clear();
    // Every object wakes and is enabled before anything starts: starts run in the next start phase.
    // An Awake may adopt more, into lists of its own.
    for (GameObject* root : *roots) {
        Transform* parent = root->transform()->parent();
        // Only roots are passed on, since Propagate reaches their descendants. Under an inactive
        // parent nothing wakes until that parent is activated.
        Propagate(*root, !parent || parent->gameObject()->activeInHierarchy_);
    }
}

void World::ComponentAdded(GameObject& object, Component& component) {
    RegisterComponent(component);
    if (!object.activeInHierarchy_) return;  // wakes when the object is activated
    if (auto* behaviour = Behaviour::Of(component)) Activate(*behaviour);
}

// ---- activation ----

void World::Activate(Behaviour& behaviour) {
    // A component waiting for destruction that has already been disabled is not enabled again.
    if (behaviour.destroyPending_ && behaviour.awakened_ && !behaviour.enableCalled_) return;
    if (!behaviour.awakened_) {
        // Set before the call, so that an Awake which leads back here doesn't run a second time.
        behaviour.awakened_ = true;
        behaviour.Awake();
    }
    if (!behaviour.gameObject()->activeInHierarchy_) return;  // Awake deactivated it
    // enableCalled_ pairs the callbacks: OnEnable runs only when no earlier one is still open, and
    // Deactivate calls OnDisable only after an OnEnable.
    if (behaviour.enabled_ && !behaviour.enableCalled_) {
        behaviour.enableCalled_ = true;
        behaviour.OnEnable();
    }
    // A behaviour that is disabled now is not queued; enabling it later comes back here.
    // pendingStart_ keeps it from being queued twice.
    if (behaviour.enabled_ && !behaviour.started_ && !behaviour.pendingStart_) {
        behaviour.pendingStart_ = true;
        pendingStarts_.push_back(&behaviour);
    }
}

void World::Deactivate(Behaviour& behaviour) {
    if (behaviour.enableCalled_) {
        behaviour.enableCalled_ = false;
        behaviour.OnDisable();
    }
}

void World::Propagate(GameObject& object, bool parentActive) {
    const bool active = parentActive && object.activeSelf_;
    // With no change here, the children's states still hold too, so the walk stops.
    if (active == object.activeInHierarchy_) return;
    if (active) {
        // The whole subtree is active before the first Awake, so a parent's Awake finds the components of
        // its children (a weapon selector gathering its launchers); then each object's components wake, in
        // hierarchy order, unless an earlier Awake has switched the object off again.
        Scratch<GameObject*> activated;
        MarkActive(object, *activated);
        for (GameObject* each : *activated) {
            auto& components = each->components_;
            // Goes by index and reads the size each time, because an Awake may add components and
            // make the vector reallocate.
            for (std::size_t i = 0; i < components.size() && each->activeInHierarchy_; ++i) {
                if (auto* behaviour = Behaviour::Of(*components[i])) Activate(*behaviour);
            }
        }
        return;
    }
    // Cleared before the callbacks, so an OnDisable already sees its object as inactive. The
    // object's own components are disabled before its children.
    object.activeInHierarchy_ = false;
    auto& components = object.components_;
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* behaviour = Behaviour::Of(*components[i]);
        if (!behaviour) continue;
        Deactivate(*behaviour);
        scheduler_.StopAll(*behaviour);  // an object's routines stop when it is deactivated
    }
    const auto& children = object.transform_.children_;
    for (std::size_t i = 0; i < children.size(); ++i) Propagate(*children[i]->gameObject(), false);
}

void World::MarkActive(GameObject& object, std::vector<GameObject*>& activated) {
    object.activeInHierarchy_ = true;
    activated.push_back(&object);
    for (Transform* child : object.transform_.children_) {
        GameObject& childObject = *child->gameObject();
        // A child switched off by its own activeSelf_ stays off, and with it everything below.
        if (childObject.activeSelf_ && !childObject.activeInHierarchy_) MarkActive(childObject, activated);
    }
}

void World::UpdateActivation(GameObject& object) {
    Transform* parent = object.transform_.parent_;
    // The parent's state is combined with the object's own in Propagate: an object switched on
    // under an inactive parent stays inactive.
    Propagate(object, !parent || parent->gameObject()->activeInHierarchy_);
}

void World::BehaviourEnabledChanged(Behaviour& behaviour) {
    // Before Awake there is nothing to call; Activate reads enabled_ when the object wakes.
    if (!behaviour.gameObject()->activeInHierarchy_ || !behaviour.awakened_) return;
    if (behaviour.enabled_) {
        Activate(behaviour);
    } else {
        Deactivate(behaviour);
    }
}

void World::TagChanged(GameObject& object, const std::string& oldTag) {
    auto it = tags_.find(oldTag);
    // Swaps the object out of its old bucket as UnregisterComponent does. The old tag is passed in
    // because tag_ already holds the new one.
    if (it != tags_.end() && object.tagSlot_ >= 0) {
        auto& bucket = it->second;
        const auto slot = static_cast<std::size_t>(object.tagSlot_);
        bucket[slot] = bucket.back();
        bucket[slot]->tagSlot_ = static_cast<int>(slot);
        bucket.pop_back();
    }
    auto& bucket = tags_[object.tag_];
    object.tagSlot_ = static_cast<int>(bucket.size());
    bucket.push_back(&object);
}

// ---- frame phases ----

void World::RunStarts() {
    // The size is read again on each pass, so a behaviour queued by another's Start is started in
    // this same phase.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* behaviour = pendingStarts_[i];
        // Disabled or inactive ones stay in the list with pendingStart_ set and are tried again in
        // the next phase.
        if (!behaviour || !behaviour->enabled_ || !behaviour->gameObject()->activeInHierarchy_) continue;
        // The entry and flags are settled before Start runs, so nothing it does can make this
        // entry start twice.
        pendingStarts_[i] = nullptr;
        behaviour->pendingStart_ = false;
        behaviour->started_ = true;
        behaviour->Start();
    }
    std::erase(pendingStarts_, nullptr);
}

void World::RunList(ListKind kind) {
    auto& list = lists_[kind];
    const std::size_t count = list.size();  // added this frame: called from the next frame on
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        // started_ holds back a behaviour whose Start hasn't run, so no frame callback comes
        // before it.
        if (!b || !b->enabled_ || !b->started_ || !b->gameObject_->activeInHierarchy_) continue;
        switch (kind) {
            case kFixedList:
                b->FixedUpdate();
                break;
            case kUpdateList:
                b->Update();
                break;
            case kLateList:
                b->LateUpdate();
                break;
            case kGuiList:
                b->OnGUI();
                break;
            default:
                break;
        }
    }
}

// ---- destruction ----

void World::Destroy(Object* target, float delay) {
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        if (!object->world_) {
            Debug::LogWarning("Destroying a prefab or staged object is not allowed: '", object->name(), "'");
            return;
        }
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(component)) {
            Debug::LogWarning("Can't destroy the Transform of '", component->name(), "'; destroy the object instead");
            return;
        }
        if (!component->gameObject()->world_) return;
    }
    if (delay > 0.0f) {
        // Holds a handle, not a pointer: if the target is gone by the time it is due, the handle
        // resolves to nothing and the entry is dropped.
        delayedDestroys_.push_back({target->handle(), clock_.time + delay});
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        // A second request for the same target stops here, so it enters the queue once. Delayed
        // requests don't set the flag until they fall due.
        if (object->destroyPending_) return;
        object->destroyPending_ = true;
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (component->destroyPending_) return;
        component->destroyPending_ = true;
    }
    destroyQueue_.push_back(target->handle());
}

// Ends the target before returning instead of queueing it. A Transform or an object outside the
// world is passed over without the warning Destroy logs.
void World::DestroyImmediate(Object* target) {
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        if (object->world_) DestroyObjectNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (!dynamic_cast<Transform*>(component) && component->gameObject()->world_) DestroyComponentNow(*component);
    }
    Compact();
}

void World::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        for (auto& delayed : delayedDestroys_) {
            // The small tolerance lets a destroy fall due in the frame it was meant for despite
            // rounding: due at 2.000005, it goes when the clock reads 2.0.
            if (delayed.due <= clock_.time + 1e-5) {
                // With no delay left this goes to destroyQueue_, not back into the list being
                // walked, and is carried out below in the same call.
                if (Object* target = ObjectRegistry::Resolve(delayed.target)) Destroy(target, 0.0f);
                delayed.target = {};
            }
        }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.target.generation == 0; });
    }
    // OnDestroy may destroy more: the queue is read until it runs dry.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = ObjectRegistry::Resolve(destroyQueue_[i]);
        // Already gone, for instance as part of a subtree destroyed earlier in this queue.
        if (!target) continue;
        if (auto* object = dynamic_cast<GameObject*>(target)) {
            DestroyObjectNow(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            DestroyComponentNow(*component);
        }
    }
    destroyQueue_.clear();
    Compact();
}

void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    // An object comes before its children, so the callbacks in EndSubtree run from the root down.
    out.push_back(&object);
    for (Transform* child : object.transform_.children_) CollectSubtree(*child->gameObject(), out);
}

void World::EndSubtree(GameObject& root) {
    // Callbacks may destroy or instantiate more: they borrow lists of their own.
    Scratch<GameObject*> subtree;
    CollectSubtree(root, *subtree);
    // The whole subtree is disabled before the first OnDestroy, so each OnDestroy finds all its
    // relatives still present but already disabled.
    for (GameObject* object : *subtree) {
        object->destroyPending_ = true;
        for (auto& component : object->components_) {
            if (auto* behaviour = Behaviour::Of(*component)) Deactivate(*behaviour);
        }
    }
    for (GameObject* object : *subtree) {
        for (auto& component : object->components_) {
            auto* behaviour = Behaviour::Of(*component);
            // A behaviour that never woke gets no OnDestroy.
            if (behaviour && behaviour->awakened_) {
                behaviour->awakened_ = false;  // OnDestroy once
                behaviour->OnDestroy();
            }
        }
    }
}

void World::DestroyObjectNow(GameObject& root) {
    EndSubtree(root);
    Scratch<GameObject*> subtree;
    CollectSubtree(root, *subtree);  // again: OnDestroy may have added children
    // Every index lets go of the subtree before any of it is freed or retired, since the indexes
    // hold raw pointers.
    for (GameObject* object : *subtree) {
        UnregisterComponent(object->transform_);
        for (auto& component : object->components_) UnregisterComponent(*component);
        TagChanged(*object, object->tag_);  // moves it to the end of its bucket ...
        auto& bucket = tags_[object->tag_];
        bucket.pop_back();  // ... and out
        object->tagSlot_ = -1;
        object->activeInHierarchy_ = false;
    }
    // The live parent would otherwise keep a pointer to the freed or retired root.
    root.transform_.DetachFromParent();
    ReleaseSubtree(root);
}

void World::ReleaseSubtree(GameObject& object) {
    // Only a copy still shaped as its template can be made again from it; others are freed as before.
    if (TemplatePool::CanRetire(object)) {
        Retire(object);
        return;
    }
    // Children before their parent, as the objects were freed before pools; copies below this
    // object may still go back to their own pools.
    auto& children = object.transform_.children_;
    // A released child doesn't erase itself from children_, so the indexes hold during the loop;
    // the list is cleared as a whole afterwards.
    for (std::size_t i = children.size(); i-- > 0;) ReleaseSubtree(*children[i]->gameObject());
    const auto slot = static_cast<std::size_t>(object.worldSlot_);
    object.world_ = nullptr;
    object.transform_.parent_ = nullptr;
    object.transform_.children_.clear();
    // Frees the object but leaves a null entry, so the slots of all the others stay valid until
    // Compact. The slot was read beforehand, as the object is gone after this.
    objects_[slot].reset();
    --objectCount_;
}

void World::Retire(GameObject& root) {
    Scratch<GameObject*> subtree;
    CollectSubtree(root, *subtree);
    for (GameObject* object : *subtree) {
        // Gives up ownership without deleting and leaves the same kind of null entry as a freed
        // object.
        objects_[static_cast<std::size_t>(object->worldSlot_)].release();  // owned by the pool below
        --objectCount_;
        object->world_ = nullptr;
        object->worldSlot_ = -1;
    }
    pool_.Retire(root);
}

// Runs the same ending as EndSubtree for a single component: disable, OnDestroy if it woke,
// unregister, then free it.
void World::DestroyComponentNow(Component& component) {
    GameObject* object = component.gameObject();
    if (auto* behaviour = Behaviour::Of(component)) {
        Deactivate(*behaviour);
        if (behaviour->awakened_) {
            behaviour->awakened_ = false;
            behaviour->OnDestroy();
        }
    }
    UnregisterComponent(component);
    auto& components = object->components_;
    auto it = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &component; });
    // Erasing the owning pointer deletes the component, so this comes last.
    if (it != components.end()) components.erase(it);
}

void World::Compact() {
    // A count that differs from the size means there are gaps; otherwise the pass is skipped.
    // Entries move down in order: with slots 1 and 3 of five empty, 2 moves to 1, 4 to 2, and the
    // size becomes 3.
    if (objects_.size() != objectCount_) {
        std::size_t write = 0;
        for (std::size_t read = 0; read < objects_.size(); ++read) {
            if (!objects_[read]) continue;
            objects_[read]->worldSlot_ = static_cast<int>(write);
            if (write != read) objects_[write] = std::move(objects_[read]);
            ++write;
        }
        objects_.resize(write);
    }
    if (listsDirty_) {
        for (int kind = 0; kind < kListCount; ++kind) {
            // Closing up in order keeps the order in which behaviours were registered, and so the
            // order in which they are called.
            auto& list = lists_[kind];
            std::size_t write = 0;
            for (std::size_t read = 0; read < list.size(); ++read) {
                if (!list[read]) continue;
                list[read]->listSlot_[kind] = static_cast<int>(write);
                list[write++] = list[read];
            }
            list.resize(write);
        }
        listsDirty_ = false;
    }
}

void World::DontDestroyOnLoad(Object* target) {
    GameObject* object = dynamic_cast<GameObject*>(target);
    if (!object) {
        if (auto* component = dynamic_cast<Component*>(target)) object = component->gameObject();
    }
    if (!object || !object->world_) return;
    std::vector<GameObject*> subtree;
    // Takes the whole tree from its root, because a child marked alone would still be destroyed
    // along with a root that belongs to the scene.
    CollectSubtree(*object->transform_.root()->gameObject(), subtree);
    for (GameObject* o : subtree) {
        o->sceneId_ = kPersistentScene;
        o->dontDestroyOnLoad_ = true;
    }
}

// ---- scenes ----

bool World::IsEnding(const GameObject& object) const {
    // While a scene unloads, only persistent objects count as staying; when the world itself ends,
    // none do.
    return endingAll_ || (endingScene_ && object.sceneId_ != kPersistentScene);
}

void World::UnloadCurrentScene() {
    endingScene_ = true;
    // Roots of the current scene; their children go with them.
    std::vector<ObjectHandle> roots;
    // Handles are gathered first because OnDestroy may add or destroy objects while the roots are
    // being ended; a root already gone then resolves to null.
    for (auto& object : objects_) {
        if (object && object->sceneId_ != kPersistentScene && !object->transform_.parent_) {
            roots.push_back(object->handle());
        }
    }
    for (ObjectHandle handle : roots) {
        if (auto* object = static_cast<GameObject*>(ObjectRegistry::Resolve(handle))) DestroyObjectNow(*object);
    }
    endingScene_ = false;
    // Objects of the scene that were re-parented under persistent ones go on living with them.
    destroyQueue_.clear();
    Compact();
    // A level's retired copies don't outlive it: the next scene warms its own pools.
    pool_.DropAll();
}

void World::BeginScene(std::string name, int buildIndex) {
    sceneName_ = std::move(name);
    sceneBuildIndex_ = buildIndex;
    // Objects registered from here on carry the new number.
    ++sceneId_;
}

// ---- finding ----

GameObject* World::Find(std::string_view name) const {
    // A walk over all objects in slot order; the first active one of that name wins.
    for (const auto& object : objects_) {
        if (object && object->activeInHierarchy_ && object->name_ == name) return object.get();
    }
    return nullptr;
}

void World::FindWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    out.reserve(it->second.size());  // a fresh list grows once, not once per doubling
    for (GameObject* object : it->second) {
        // Inactive objects stay in the tag buckets and are filtered out here. The order follows
        // the bucket, which removals shuffle.
        if (object->activeInHierarchy_) out.push_back(object);
    }
}

GameObject* World::FindFirstWithTag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (GameObject* object : it->second) {
        if (object->activeInHierarchy_) return object;
    }
    return nullptr;
}

// ---- instantiate ----

void World::CloneTree(const GameObject& source, CloneContext& context, std::vector<std::unique_ptr<GameObject>>& staged,
                      TemplatePool::Revival* revival) {
    // With a revival the object comes from a retired copy, otherwise it is new; everything below
    // treats both alike.
    std::unique_ptr<GameObject> copy = revival ? revival->NextObject() : GameObject::CreateStaged(std::string());
    copy->name_ = source.name_;
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    // Only the object's own switch is copied. Whether it is active in the hierarchy is settled
    // when the world adopts it.
    copy->activeSelf_ = source.activeSelf_;
    copy->transform_.localPosition_ = source.transform_.localPosition_;
    copy->transform_.localRotation_ = source.transform_.localRotation_;
    copy->transform_.localScale_ = source.transform_.localScale_;
    // These pairs are what CopyTreeFields later uses to find each copy and to redirect references
    // inside the tree.
    context.Map(&source, copy.get());
    context.Map(&source.transform_, &copy->transform_);
    for (std::size_t i = 0; i < source.components_.size(); ++i) {
        const auto& component = source.components_[i];
        Component* made = revival ? revival->Build(*copy, i) : component->type_->CreateComponent();
        if (!made) {
            Debug::LogWarning("Instantiate: '", component->type_->name(), "' cannot be created, skipped on '",
                              source.name_, "'");
            // A skipped component isn't mapped, so no fields are copied for it later.
            continue;
        }
        // made has no type yet: the source's tells, as both are of it.
        if (const Behaviour* sourceBehaviour = Behaviour::Of(*component)) {
            static_cast<Behaviour*>(made)->enabled_ = sourceBehaviour->enabled_;
        }
        copy->Attach(std::unique_ptr<Component>(made), *component->type_, component->type_->callbacks());
        context.Map(component.get(), made);
    }
    if (revival) revival->Built(*copy);
    GameObject* raw = copy.get();
    staged.push_back(std::move(copy));
    for (const Transform* child : source.transform_.children_) {
        // A copy is added before its own children, so the child lands at exactly this index: if
        // the first child takes 1 and its own child 2, the second child gets 3.
        const std::size_t childIndex = staged.size();
        CloneTree(*child->gameObject(), context, staged, revival);
        GameObject* childCopy = staged[childIndex].get();
        // Linked directly rather than by SetParent: the local values are already those of the
        // source and must not be converted.
        childCopy->transform_.parent_ = &raw->transform_;
        raw->transform_.children_.push_back(&childCopy->transform_);
    }
}

void World::CopyTreeFields(const GameObject& source, CloneContext& context) {
    for (const auto& component : source.components_) {
        const Component* from = component.get();
        auto* to = const_cast<Component*>(static_cast<const Component*>(context.Remap(from)));
        // When Remap gives back the source itself there is no copy to fill, and copying would
        // write to the original.
        if (to != from) from->type_->CopyFields(from, to, context);
    }
    for (const Transform* child : source.transform_.children_) CopyTreeFields(*child->gameObject(), context);
}

GameObject* World::CloneToStage(const GameObject& original, std::vector<std::unique_ptr<GameObject>>& staged) {
    CloneContext context;
    // staged may already hold other trees, so the new root is remembered by its index rather than
    // taken from the front.
    const std::size_t first = staged.size();
    CloneTree(original, context, staged);
    // Fields are copied once every copy exists, so references inside the tree land on the copies.
    CopyTreeFields(original, context);
    return staged[first].get();
}

void World::MarkTemplates(const std::vector<std::unique_ptr<GameObject>>& staged) {
    for (const auto& object : staged) object->isTemplate_ = true;
}

GameObject* World::Instantiate(const GameObject& original, const Vector3* position, const Quaternion* rotation,
                               Transform* parent) {
    Scratch<std::unique_ptr<GameObject>> staged;
    cloneContext_.Clear();
    // A template's retired copy when there is one; otherwise a new copy.
    if (TemplatePool::Tree* retired = original.isTemplate_ ? pool_.TakeFitting(original) : nullptr) {
        // The revival hands out the retired objects and rebuilds their components in step with
        // CloneTree's walk over the original.
        TemplatePool::Revival revival(*retired);
        CloneTree(original, cloneContext_, *staged, &revival);
    } else {
        CloneTree(original, cloneContext_, *staged);
        // A new copy of a template brings its place in the pool: retiring it later allocates nothing.
        if (original.isTemplate_) pool_.Prepare(original, *staged, 0);
    }
    GameObject* root = staged->front().get();
    // Fields are copied once every copy exists, so references inside the tree land on the copies.
    CopyTreeFields(original, cloneContext_);
    // The copy is a live object, not a template, but keeps its template's handle so that it can be
    // traced back to it.
    root->isTemplate_ = false;
    if (original.isTemplate_) root->copyOf_ = original.handle();
    if (parent) {
        // Linked before the pose is set, because SetPosition and SetRotation convert world values
        // through the parent. No activation happens yet; AdoptStaged sees to that.
        root->transform_.parent_ = parent;
        parent->children_.push_back(&root->transform_);
    }
    if (position) root->transform_.SetPosition(*position);
    if (rotation) root->transform_.SetRotation(*rotation);
    // With only an original given, the copy appears where the original stands in the world. This
    // matters when the original is itself a child, as its local pose means nothing without its
    // parent. Given only a parent, the copied local pose is kept.
    if (!parent && !position && !rotation) {
        root->transform_.SetPosition(original.transform_.position());
        root->transform_.SetRotation(original.transform_.rotation());
    }
    // Comes last because Awake and OnEnable run inside it and may instantiate again, which clears
    // cloneContext_; by now this call no longer needs it.
    AdoptStaged(*staged);
    return root;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/CloneContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TemplatePool.h"
#include "engine/core/TypeId.h"

namespace engine {

// The live objects of the loaded scenes, in scene order, with the indices and lists the frame
// loop and the finders use. Destroyed copies of prefab templates go to the world's TemplatePool.
class World {
public:
    static constexpr int kPersistentScene = -1;  // objects kept across loads

    explicit World(Clock& clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects
    GameObject* CreateObject(std::string name, Transform* parent);
    // Takes staged objects (parents before children) into the current scene; roots wake at once.
    void Adopt(std::vector<std::unique_ptr<GameObject>> staged);
    GameObject* Instantiate(const GameObject& original, const Vector3* position, const Quaternion* rotation,
                            Transform* parent);
    void Destroy(Object* target, float delay);
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(Object* target);

    // Copies original's tree into staged (not live), fields and inner references included.
    static GameObject* CloneToStage(const GameObject& original, std::vector<std::unique_ptr<GameObject>>& staged);
    // Marks staged objects as prefab templates: never live, never woken, only copied.
    static void MarkTemplates(const std::vector<std::unique_ptr<GameObject>>& staged);

    // Lifecycle hooks for GameObject and Behaviour
    void UpdateActivation(GameObject& object);
    void ComponentAdded(GameObject& object, Component& component);
    void BehaviourEnabledChanged(Behaviour& behaviour);
    void TagChanged(GameObject& object, const std::string& oldTag);

    // Frame phases
    void RunStarts();
    void RunFixedUpdate() { RunList(kFixedList); }
    void RunUpdate() { RunList(kUpdateList); }
    void RunLateUpdate() { RunList(kLateList); }
    void RunOnGUI() { RunList(kGuiList); }
    void ProcessDestroys();  // end of frame: due delayed destroys, then everything destroyed this frame

    // Scenes: unloading ends every object of the current scene, with callbacks.
    void UnloadCurrentScene();
    // While a scene (or the whole run) ends, its objects are past hearing about each other: physics sends
    // no exits between two objects that both go.
    bool IsEnding(const GameObject& object) const;
    void BeginScene(std::string name, int buildIndex);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const { return sceneBuildIndex_; }
    int sceneId() const { return sceneId_; }

    // Finding, active objects only
    GameObject* Find(std::string_view name) const;
    void FindWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    GameObject* FindFirstWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    std::size_t ObjectCount() const { return objectCount_; }
    std::size_t RetiredCount(const GameObject& original) const { return pool_.RetiredCount(original); }
    Scheduler& scheduler() { return scheduler_; }
    const Clock& clock() const { return clock_; }

    // Every live object in scene order (null slots are objects destroyed this frame).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    bool endingScene_ = false;  // UnloadCurrentScene is ending the current scene
    bool endingAll_ = false;    // the world itself is ending
    enum ListKind { kFixedList, kUpdateList, kLateList, kGuiList, kListCount };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct DelayedDestroy {
        ObjectHandle target;
        double due;
    };

    void RunList(ListKind kind);
    void AdoptStaged(std::vector<std::unique_ptr<GameObject>>& staged);  // leaves staged empty
    void ReleaseSubtree(GameObject& object);
    void Retire(GameObject& root);
    static void CopyTreeFields(const GameObject& source, CloneContext& context);
    void Register(GameObject& object);
    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    void Propagate(GameObject& object, bool parentActive);
    void MarkActive(GameObject& object, std::vector<GameObject*>& activated);
    void Activate(Behaviour& behaviour);
    void Deactivate(Behaviour& behaviour);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void EndSubtree(GameObject& object);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void Compact();
    // A new copy of source's tree into staged, or one built in a retired copy's storage.
    static void CloneTree(const GameObject& source, CloneContext& context,
                          std::vector<std::unique_ptr<GameObject>>& staged, TemplatePool::Revival* revival = nullptr);

    Clock& clock_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t objectCount_ = 0;
    std::vector<Behaviour*> lists_[kListCount];
    bool listsDirty_ = false;
    std::vector<Behaviour*> pendingStarts_;
    std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> tags_;
    std::unordered_map<TypeId, std::vector<Component*>> types_;
    std::vector<ObjectHandle> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    TemplatePool pool_;
    CloneContext cloneContext_;
    std::string sceneName_;
    int sceneBuildIndex_ = -1;
    int sceneId_ = 0;
};

template <class T>
T* World::FindObjectOfType() const {
    for (const auto& [type, bucket] : types_) {
        for (Component* c : bucket) {
            if (!c->gameObject()->activeInHierarchy()) continue;
            if (auto* typed = dynamic_cast<T*>(c)) return typed;
            break;  // one dynamic type per bucket: the rest is not a T either
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& [type, bucket] : types_) {
        if (bucket.empty() || !dynamic_cast<T*>(bucket.front())) continue;
        for (Component* c : bucket) {
            if (c->gameObject()->activeInHierarchy()) out.push_back(static_cast<T*>(c));
        }
    }
    return out;
}

}  // namespace engine

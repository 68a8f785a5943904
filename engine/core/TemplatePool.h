#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectRegistry.h"

namespace engine {

class Component;
class GameObject;
class TypeInfoBase;

// Retired copies of prefab templates, by template. A destroyed copy still shaped as its template
// ends as any object does (callbacks, destructors, handles), but its objects and its components'
// storage wait here whole, and the next Instantiate of that template builds in them: a steady
// stream of shots and effects allocates nothing once the pools are warm. Components a copy added
// in its life stay with its object as spares, for the next AddComponent of their type there.
class TemplatePool {
public:
    TemplatePool() = default;
    ~TemplatePool();
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;

    // Retiring: a copy that can go back is the root of a copy of a live template, still shaped as it
    // (components added in its life aside).
    static bool CanRetire(const GameObject& root);
    // Ends the components of root's tree (already out of the world), children first, and keeps the
    // tree for its template; freed instead when the destructors took the template with them.
    void Retire(GameObject& root);

    using Tree = std::vector<std::unique_ptr<GameObject>>;

    // A retired tree being made into a new copy, object by object in the order a copy is made:
    // each object as a new staged one, each component built anew in its old storage, so nothing of
    // its last life survives. The tree is left empty, keeping its room for the next retirement.
    class Revival {
    public:
        explicit Revival(Tree& tree) : tree_(tree) {}
        ~Revival() { tree_.clear(); }
        Revival(const Revival&) = delete;
        Revival& operator=(const Revival&) = delete;

        std::unique_ptr<GameObject> NextObject();
        static Component* Build(GameObject& copy, std::size_t index);  // the template's index-th component
        static void Built(GameObject& copy);                           // every component is back

    private:
        Tree& tree_;
        std::size_t next_ = 0;
    };

    // The newest retired copy of original that still fits its shape, out of the pool; null when none
    // waits (stale ones are freed on the way).
    Tree* TakeFitting(const GameObject& original);
    // A new copy of a template, staged from first: room in the pool to keep it, made now rather
    // than when it retires.
    void Prepare(const GameObject& original, const std::vector<std::unique_ptr<GameObject>>& staged, std::size_t first);

    std::size_t RetiredCount(const GameObject& original) const;
    // Frees the retired copies of original (a template going away) or of every template.
    void Drop(const GameObject& original);
    void DropAll();

    // One object's kept storage: a spare of type built in place, or null; and what it keeps, freed.
    static Component* BuildInSpare(GameObject& object, const TypeInfoBase& type);
    static void ReserveSpare(GameObject& object);
    static void FreeStorage(GameObject& object);

private:
    // Retired trees of one template, each in the order a copy is made; entries past count are empty
    // trees keeping their storage.
    struct Pool {
        std::vector<std::vector<std::unique_ptr<GameObject>>> retired;
        std::size_t count = 0;
    };
    static std::uint64_t Key(ObjectHandle handle) {
        return (static_cast<std::uint64_t>(handle.generation) << 32) | handle.index;
    }
    Pool& PoolOf(const GameObject& original);
    static bool SameShape(const GameObject& original, const GameObject& copy);
    static bool Fits(const GameObject& source, const Tree& tree, std::size_t& index);
    static void EndTree(const GameObject& original, GameObject& copy);
    static void EndContents(GameObject& object, std::size_t kept);
    static void Take(GameObject& object, Tree& tree);
    static void Free(Tree& tree);

    std::unordered_map<std::uint64_t, Pool> pools_;  // by the template's handle
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RayContact.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;
class DynamicsWorld;
class Engine;
struct ColliderState;

// The pairs of colliders in contact and the events they make: gathered from Bullet's manifolds and
// the ray-stepped bodies' contacts after each step, delivered on the main thread before the step
// returns; exits of colliders leaving the world at once, or right after the event being delivered.
// Also the ignored pairs, which never touch.
class ContactEvents {
public:
    enum class EventKind { CollisionEnter, TriggerEnter, TriggerExit };
    struct PairKey {
        const Collider* a;
        const Collider* b;
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct Event {
        EventKind kind;
        PairKey key;
        Ref<Collider> a;
        Ref<Collider> b;
        Collision forA;  // collisions only
        Collision forB;
    };

    explicit ContactEvents(Engine& engine) : engine_(engine) {}
    ContactEvents(const ContactEvents&) = delete;
    ContactEvents& operator=(const ContactEvents&) = delete;

    // After a step: the pairs touching now (solid contacts mark their bodies' contactStep), the enters
    // of new pairs and the exits of parted triggers, then their delivery.
    void Gather(const DynamicsWorld& world, btCollisionDispatcher& dispatcher, std::vector<RayContact>& rayContacts,
                std::int64_t step);
    void Dispatch();

    // Exits a collider leaving causes go into the caller's list (a Scratch<Event>).
    void DropPairs(const Collider& collider, std::vector<Event>& exits);
    void DeliverExits(std::vector<Event>& exits);  // now, or after the event being delivered

    // Ignored pairs
    void Ignore(const Collider& a, const Collider& b);    // drops the pair without an exit
    bool Unignore(const Collider& a, const Collider& b);  // whether it was ignored
    void ForgetIgnores(const Collider& collider);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    bool AnyIgnored() const { return !ignored_.empty(); }

private:
    struct PairHash {
        std::size_t operator()(const PairKey& k) const;
    };
    struct Pair {
        bool trigger = false;
        bool seen = false;            // touching in the last step
        bool enterDelivered = false;  // enter was called; an exit is owed
    };

    static PairKey MakeKey(const Collider* a, const Collider* b);
    static Event ExitOf(const PairKey& key);  // the trigger exit of a pair that ends

    void Touching(ColliderState* c0, ColliderState* c1, const btPersistentManifold* manifold, bool predictive,
                  const RayContact* ray);
    void Deliver(Event& event);
    static void CallCollision(Collider& self, const Collision& collision);
    static void CallTrigger(Collider& self, Collider& other, bool enter);

    Engine& engine_;
    // Shots come and go every step: their pairs, ignores and the step's lists reuse memory.
    std::pmr::unsynchronized_pool_resource pairMemory_;
    std::pmr::unordered_map<PairKey, Pair, PairHash> pairs_{&pairMemory_};
    std::pmr::unordered_set<PairKey, PairHash> ignored_{&pairMemory_};
    std::vector<std::vector<ContactPoint>> spareContacts_;  // delivered collisions' contact lists
    std::vector<Event> events_;
    std::vector<Event> deferredExits_;
    std::vector<const void*> predicted_;  // this step's predicted contacts, sorted
    bool dispatching_ = false;
};

}  // namespace engine

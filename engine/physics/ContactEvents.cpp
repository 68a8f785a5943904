/*
 * Keeps a table of touching collider pairs and turns its changes into callbacks. Gather compares
 * the step's contacts with the table and queues enters and trigger exits; Dispatch then delivers
 * them. Callbacks may remove colliders or ignore pairs, so delivery looks again at the table and
 * at the Refs before it calls anyone. Exits caused during delivery wait in deferredExits_ until
 * the current event is done. Solid pairs have an enter but no exit.
 */
#include "engine/physics/ContactEvents.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/DynamicsWorld.h"

namespace engine {

using bullet::From;

namespace {

// A solid pair starts touching at this separation; it stays touching while Bullet keeps any contact.
constexpr btScalar kTouchDistance = 0.0f;

}  // namespace

// The multiplication spreads the bits of a before b is mixed in; a plain xor of nearby addresses
// would collide often.
std::size_t ContactEvents::PairHash::operator()(const PairKey& k) const {
    const auto a = reinterpret_cast<std::uintptr_t>(k.a);
    const auto b = reinterpret_cast<std::uintptr_t>(k.b);
    return std::hash<std::uintptr_t>{}(a * 0x9E3779B97F4A7C15ull ^ b);
}

// Ordering by address makes (a, b) and (b, a) the same key.
ContactEvents::PairKey ContactEvents::MakeKey(const Collider* a, const Collider* b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

void ContactEvents::Gather(const DynamicsWorld& world, btCollisionDispatcher& dispatcher,
                           std::vector<RayContact>& rayContacts, std::int64_t step) {
    // Clears every mark first; whatever Touching has not marked again by the end of the gathering
    // has parted.
    for (auto& [key, pair] : pairs_) pair.seen = false;
    const auto& predictedArray = world.predictiveManifolds();
    predicted_.clear();
    for (int i = 0; i < predictedArray.size(); ++i) predicted_.push_back(predictedArray[i]);
    // Sorted for the binary search made for each manifold below.
    std::sort(predicted_.begin(), predicted_.end());
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        // The first point's indices name the colliders for the whole manifold.
        const btManifoldPoint& first = manifold->getContactPoint(0);
        ColliderState* c0 = ColliderState::Of(manifold->getBody0(), first.m_index0);
        ColliderState* c1 = ColliderState::Of(manifold->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        // Set for a solid manifold with any point, before Touching applies its distance test.
        if (!c0->trigger && !c1->trigger) {
            if (c0->body) c0->body->contactStep = step;
            if (c1->body) c1->body->contactStep = step;
        }
        const bool predictive =
            std::binary_search(predicted_.begin(), predicted_.end(), static_cast<const void*>(manifold));
        Touching(c0, c1, manifold, predictive, nullptr);
    }
    // The body's first part stands for the moving side, so it becomes side A and the ray's normal
    // goes to it unchanged.
    for (const RayContact& contact : rayContacts) {
        ColliderState* c0 = contact.body->parts.empty() ? nullptr : contact.body->parts.front();
        ColliderState* c1 = ColliderState::Of(contact.other, contact.index);
        if (!c0 || !c1 || c0 == c1) continue;
        if (!c1->trigger) {
            contact.body->contactStep = step;
            if (c1->body) c1->body->contactStep = step;
        }
        Touching(c0, c1, nullptr, true, &contact);
    }
    rayContacts.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // An exit is owed only when the enter was called; a pair whose enter was dropped ends
        // silently.
        if (it->second.trigger && it->second.enterDelivered) {
            events_.push_back(ExitOf(it->first));
        }
        it = pairs_.erase(it);
    }
}

// A pair in contact this step (a manifold, or a ray-stepped body's contact): still touching, or a
// new enter.
void ContactEvents::Touching(ColliderState* c0, ColliderState* c1, const btPersistentManifold* manifold,
                             bool predictive, const RayContact* ray) {
    // The key is in address order, but the event keeps c0 as a and c1 as b, to match forA and
    // forB.
    const PairKey key = MakeKey(c0->collider, c1->collider);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) {
        it->second.seen = true;
        return;
    }
    const int points = manifold ? manifold->getNumContacts() : 0;
    // A predicted or ray contact counts as touching at once; others need a point at or below the
    // touch distance.
    bool touching = predictive;
    for (int j = 0; j < points && !touching; ++j)
        touching = manifold->getContactPoint(j).getDistance() <= kTouchDistance;
    if (!touching) return;
    const bool trigger = c0->trigger || c1->trigger;
    // Entered before the event is queued, so a second manifold of the same pair in this step finds
    // it and makes no second enter.
    pairs_.emplace(key, Pair{trigger, true, false});
    Event event{trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, key, c0->collider, c1->collider, {}, {}};
    if (!trigger) {
        auto fill = [](Collision& c, ColliderState* other) {
            c.collider = other->collider;
            c.gameObject = other->collider->gameObject();
            c.rigidbody = other->body ? other->body->rigidbody : nullptr;
        };
        fill(event.forA, c1);
        fill(event.forB, c0);
        // Static sides count as still. A body falling at (0, -5, 0) onto a static floor gets (0,
        // -5, 0) as side A, and the floor gets (0, 5, 0).
        const Vector3 v0 = c0->body ? c0->body->velocityBefore : Vector3::zero;
        const Vector3 v1 = c1->body ? c1->body->velocityBefore : Vector3::zero;
        event.forA.relativeVelocity = v0 - v1;
        event.forB.relativeVelocity = v1 - v0;
        for (Collision* side : {&event.forA, &event.forB}) {
            if (spareContacts_.empty()) continue;
            side->contacts = std::move(spareContacts_.back());
            spareContacts_.pop_back();
        }
        if (ray) {
            event.forA.contacts.push_back({ray->point, ray->normal, 0.0f});
            event.forB.contacts.push_back({ray->point, -ray->normal, 0.0f});
        }
        // Points is 0 for a ray contact, so its single point above is not added to.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            // A predicted contact's first point is where the body stops.
            const Vector3 at = predictive ? From(p.getPositionWorldOnB())
                                          : From((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from B towards A, so side B gets it negated.
            const Vector3 normal = From(p.m_normalWorldOnB);
            const float separation = predictive ? 0.0f : p.getDistance();
            event.forA.contacts.push_back({at, normal, separation});
            event.forB.contacts.push_back({at, -normal, separation});
        }
    }
    events_.push_back(std::move(event));
}

// Moves the queue into a scratch list, leaving events_ empty for the next Gather. While
// dispatching_ is set, DeliverExits parks its exits here instead of calling at once.
void ContactEvents::Dispatch() {
    Scratch<Event> events;
    events->swap(events_);
    dispatching_ = true;
    for (Event& event : *events) {
        Deliver(event);
        // Exits caused by the callbacks follow the event that caused them.
        while (!deferredExits_.empty()) {
            Scratch<Event> exits;
            // Swapped out before delivery, since an exit's callback can add to deferredExits_
            // during the loop; the outer while picks those up.
            exits->swap(deferredExits_);
            for (Event& exit : *exits) Deliver(exit);
        }
    }
    // The lists are taken back only after all deliveries, because callbacks read them by
    // reference. Trigger events have no capacity to return.
    for (Event& event : *events) {
        for (Collision* side : {&event.forA, &event.forB}) {
            if (side->contacts.capacity() == 0) continue;
            side->contacts.clear();
            spareContacts_.push_back(std::move(side->contacts));
        }
    }
    dispatching_ = false;
}

void ContactEvents::DeliverExits(std::vector<Event>& exits) {
    if (dispatching_) {
        for (Event& exit : exits) deferredExits_.push_back(std::move(exit));
        return;
    }
    for (Event& exit : exits) Deliver(exit);
}

// Sides follow the key's address order, so an exit may call them in the other order than the enter
// did.
ContactEvents::Event ContactEvents::ExitOf(const PairKey& key) {
    return Event{EventKind::TriggerExit, key, const_cast<Collider*>(key.a), const_cast<Collider*>(key.b), {}, {}};
}

// Erasing the pair also cancels an enter still waiting in Dispatch, since Deliver no longer finds
// it.
void ContactEvents::DropPairs(const Collider& collider, std::vector<Event>& exits) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.a != &collider && it->first.b != &collider) {
            ++it;
            continue;
        }
        if (it->second.trigger && it->second.enterDelivered) {
            exits.push_back(ExitOf(it->first));
        }
        it = pairs_.erase(it);
    }
}

// Events were queued before any callback of this dispatch ran, so an earlier one may have ended
// the pair or a side. The Refs are tested again between the two calls for the same reason.
void ContactEvents::Deliver(Event& event) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (!a || !b) return;
    auto pairAlive = [&] { return pairs_.find(event.key) != pairs_.end(); };
    switch (event.kind) {
        case EventKind::CollisionEnter:
            if (!pairAlive()) return;
            CallCollision(*a, event.forA);
            if (!event.a || !event.b) return;
            CallCollision(*b, event.forB);
            break;
        case EventKind::TriggerEnter: {
            auto it = pairs_.find(event.key);
            if (it == pairs_.end() || it->second.enterDelivered) return;
            // Set before the calls: if a callback removes a collider, DropPairs then sees an enter
            // to answer, and the exit follows once this event is done.
            it->second.enterDelivered = true;
            CallTrigger(*a, *b, true);
            if (!event.a || !event.b) return;
            CallTrigger(*b, *a, true);
            break;
        }
        // The table is not asked here, as the pair was erased when its exit was made.
        case EventKind::TriggerExit:
            // A scene that ends takes both sides with it: nobody is left to hear of the parting.
            if (engine_.world().IsEnding(*a->gameObject()) && engine_.world().IsEnding(*b->gameObject())) break;
            CallTrigger(*a, *b, false);
            if (!event.a || !event.b) return;
            CallTrigger(*b, *a, false);
            break;
    }
}

namespace {

// The collider's object, and its body's object when that is another one.
struct Targets {
    Ref<GameObject> objects[2];
    int count = 0;
    const Ref<GameObject>* begin() const { return objects; }
    const Ref<GameObject>* end() const { return objects + count; }
};

// Collected before any callback runs, the collider's own object first. A body on the same object
// is left out, so its behaviours are not called twice.
Targets TargetsOf(Collider& collider) {
    Targets targets;
    targets.objects[targets.count++] = collider.gameObject();
    if (Rigidbody* body = collider.attachedRigidbody(); body && body->gameObject() != collider.gameObject()) {
        targets.objects[targets.count++] = body->gameObject();
    }
    return targets;
}

// Calls the behaviours of each target until call returns false, which ends the whole round and not
// just the current object.
template <class F>
void CallBehaviours(const Targets& targets, F&& call) {
    for (const Ref<GameObject>& ref : targets) {
        GameObject* object = ref.get();
        if (!object || !object->activeInHierarchy() || object->IsDestroyPending()) continue;
        // Indexed, with the size read each turn, because a callback may change the component list.
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            auto* behaviour = Behaviour::Of(*object->components()[i]);
            if (behaviour && !call(*behaviour)) return;
            // The object may have ended in the callback, so this comes before its components are
            // touched again.
            if (!ref) return;
        }
    }
}

}  // namespace

// The collision holds a plain pointer to the other collider; the Ref notices when a callback ends
// it, and the remaining behaviours are skipped.
void ContactEvents::CallCollision(Collider& self, const Collision& collision) {
    const Ref<Collider> other(collision.collider);
    CallBehaviours(TargetsOf(self), [&](Behaviour& b) {
        if (!other) return false;
        b.OnCollisionEnter(collision);
        return true;
    });
}

void ContactEvents::CallTrigger(Collider& self, Collider& other, bool enter) {
    const Ref<Collider> otherRef(&other);
    CallBehaviours(TargetsOf(self), [&](Behaviour& b) {
        Collider* o = otherRef.get();
        if (!o) return false;
        if (enter) {
            b.OnTriggerEnter(*o);
        } else {
            b.OnTriggerExit(*o);
        }
        return true;
    });
}

void ContactEvents::Ignore(const Collider& a, const Collider& b) {
    const PairKey key = MakeKey(&a, &b);
    ignored_.insert(key);
    pairs_.erase(key);  // silenced: no exit either
}

// Ignoring erased the pair, so if the two touch afterwards they count as new and enter again.
bool ContactEvents::Unignore(const Collider& a, const Collider& b) { return ignored_.erase(MakeKey(&a, &b)) > 0; }

// Keys are bare addresses: an entry left behind could apply to a later collider allocated at the
// same place.
void ContactEvents::ForgetIgnores(const Collider& collider) {
    std::erase_if(ignored_, [&](const PairKey& k) { return k.a == &collider || k.b == &collider; });
}

bool ContactEvents::IsIgnored(const Collider* a, const Collider* b) const {
    return !ignored_.empty() && ignored_.count(MakeKey(a, b)) > 0;
}

}  // namespace engine

/*
 * Decides whether two collision objects may form a pair. Each object is reduced to a Side holding
 * its body, collider and trigger state, so broadphase proxies, collision objects and bare body
 * states all end in the same test. Group masks are checked only on the broadphase path.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/BodyState.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/PhysicsObjectKind.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both directions must agree: one side's mask refusing the other's group is enough to reject
    // the pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
        return false;
    }
    return Accepts(static_cast<const btCollisionObject*>(p0->m_clientObject),
                   static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool PairFilter::Accepts(const btCollisionObject* o0, const btCollisionObject* o1) const {
    return Accepts(SideOf(o0), SideOf(o1));
}

bool PairFilter::Accepts(const BodyState& body, const btCollisionObject* other) const {
    return Accepts(SideOf(body), SideOf(other));
}

bool PairFilter::Accepts(const Side& a, const Side& b) const {
    // Parts of one body never pair with each other; the null check keeps two bodiless colliders
    // from counting as the same body.
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) {
        // A trigger needs a body on at least one side, but that body may be kinematic.
        if (!a.body && !b.body) return false;
    } else if (!a.dynamic && !b.dynamic) {
        return false;
    }
    return !Ignored(a, b);
}

PairFilter::Side PairFilter::SideOf(const BodyState& body) {
    Side side;
    side.body = &body;
    side.dynamic = !body.kinematic;
    return side;
}

// An object with any other user index yields a default Side, without reading its user pointer.
PairFilter::Side PairFilter::SideOf(const btCollisionObject* object) {
    Side side;
    if (object->getUserIndex() == kBodyObject) {
        side = SideOf(*static_cast<const BodyState*>(object->getUserPointer()));
    } else if (object->getUserIndex() == kColliderObject) {
        side.collider = static_cast<const ColliderState*>(object->getUserPointer());
        side.body = side.collider->body;
        side.trigger = side.collider->trigger;
    }
    return side;
}

bool PairFilter::Ignored(const Side& a, const Side& b) const {
    if (!contacts_.AnyIgnored()) return false;  // spares reading both sides' parts
    // Applies f to a lone collider, or to a body's parts until one returns true.
    auto each = [](const Side& s, auto&& f) {
        if (s.collider) return f(s.collider->collider);
        if (s.body) {
            for (const ColliderState* part : s.body->parts) {
                if (f(part->collider)) return true;
            }
        }
        return false;
    };
    // A body of three parts against one of two takes up to six lookups; a single ignored pair
    // rejects the whole pair.
    return each(a, [&](const Collider* ca) {
        return each(b, [&](const Collider* cb) { return contacts_.IsIgnored(ca, cb); });
    });
}

}  // namespace engine

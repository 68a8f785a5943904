#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

class ContactEvents;
struct BodyState;
struct ColliderState;

// Decides which pairs Bullet looks at: never two parts of one body, triggers only with a body on one
// side, solids only with a dynamic body on one side, never an ignored pair.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const ContactEvents& contacts) : contacts_(contacts) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    // The same rules for two objects, with or without broadphase proxies.
    bool Accepts(const btCollisionObject* o0, const btCollisionObject* o1) const;
    // For a body's own object, read from its state.
    bool Accepts(const BodyState& body, const btCollisionObject* other) const;

private:
    struct Side {
        const BodyState* body = nullptr;
        const ColliderState* collider = nullptr;  // own object
        bool trigger = false;
        bool dynamic = false;
    };

    static Side SideOf(const btCollisionObject* object);
    static Side SideOf(const BodyState& body);
    bool Accepts(const Side& a, const Side& b) const;
    bool Ignored(const Side& a, const Side& b) const;

    const ContactEvents& contacts_;
};

}  // namespace engine

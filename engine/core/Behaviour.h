#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace engine {

struct Collision;
class Collider;

// A component with an enabled switch, the engine's callbacks, invokes and routines.
// Override callbacks as public members: types that do not override a per-frame callback are never
// called for it.
class Behaviour : public Component {
public:
    // The component as a behaviour, or null; its type's flag answers, so hot loops pay no cast.
    static Behaviour* Of(Component& component) {
        return component.type().IsBehaviour() ? static_cast<Behaviour*>(&component) : nullptr;
    }
    static const Behaviour* Of(const Component& component) {
        return component.type().IsBehaviour() ? static_cast<const Behaviour*>(&component) : nullptr;
    }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Callbacks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Invokes: a method registered under that name, run once after seconds of scaled time.
    void Invoke(std::string_view method, float seconds);
    void InvokeRepeating(std::string_view method, float seconds, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Routines run to their first wait at once; they stop when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StartRoutine(std::string_view method);  // a described method returning Routine
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    bool started() const { return started_; }
    bool awakened() const { return awakened_; }

private:
    friend class World;
    friend class GameObject;

    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    std::uint8_t callbackMask_ = 0;
    int listSlot_[4] = {-1, -1, -1, -1};
};

}  // namespace engine

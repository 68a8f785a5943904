/*
 * Turns a behaviour's enable switch, timed calls and routines into requests to the current
 * engine's world and its scheduler; the enabled flag is the only state changed here. To start
 * something by text, the type's method table is searched; to cancel or query it, the text is
 * looked up as a Name. Starting an invoke or a routine presumes an attached game object.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // An object that is not live just stores the flag; the world is told of changes on live ones.
    if (gameObject() && gameObject()->isLive()) Engine::Current().world().BehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

// A repeat rate of 0 stands for a call that runs once.
void Behaviour::Invoke(std::string_view method, float seconds) { InvokeRepeating(method, seconds, 0.0f); }

void Behaviour::InvokeRepeating(std::string_view method, float seconds, float repeatRate) {
    const MethodInfo* info = type().FindMethod(method);
    // A method with a parameter is refused too, since a timed call has no argument to hand it.
    if (!info || info->parameter) {
        Debug::LogWarning("Trying to Invoke method: ", type().name(), ".", method, " couldn't be called.");
        return;
    }
    if (!gameObject()->isLive()) return;
    Engine::Current().world().scheduler().Invoke(*this, *info, seconds, repeatRate);
}

void Behaviour::CancelInvoke(std::string_view method) {
    const Name id = Name::Lookup(method);
    // An empty Name is what CancelInvoke() passes when no method is named, so a failed lookup must
    // stop here and not reach the scheduler.
    if (id.empty() || !Engine::HasCurrent()) return;
    Engine::Current().world().scheduler().CancelInvoke(*this, id);
}

void Behaviour::CancelInvoke() {
    if (Engine::HasCurrent()) Engine::Current().world().scheduler().CancelInvoke(*this, Name());
}

bool Behaviour::IsInvoking(std::string_view method) const {
    const Name id = Name::Lookup(method);
    return !id.empty() && Engine::Current().world().scheduler().IsInvoking(*this, id);
}

bool Behaviour::IsInvoking() const { return Engine::Current().world().scheduler().IsInvoking(*this, Name()); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject()->activeInHierarchy()) {
        Debug::LogWarning("Routine couldn't be started because the game object '", name(), "' is inactive!");
        return {};
    }
    return Engine::Current().world().scheduler().Start(*this, std::move(routine));
}

void Behaviour::StartRoutine(std::string_view method) {
    const MethodInfo* info = type().FindMethod(method);
    if (!info) {
        Debug::LogWarning("Routine '", method, "' couldn't be started: ", type().name(), " has no such method");
        return;
    }
    // The call itself starts the routine: a described method returning Routine hands its result to
    // StartRoutine(Routine).
    info->Call(static_cast<Component*>(this), {});
}

void Behaviour::StopRoutine(RoutineHandle routine) { Engine::Current().world().scheduler().Stop(*this, routine); }

void Behaviour::StopAllRoutines() { Engine::Current().world().scheduler().StopAll(*this); }

}  // namespace engine

/*
 * Ties an object's life to its registry handle and passes the object operations on to the current
 * Engine's world. Construction registers and destruction unregisters; RetireHandle and RenewHandle
 * do the same for an object whose memory lives on. The statics return early on a null target or
 * original, before they touch the Engine.
 */
#include "engine/core/Object.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Object::Object() : handle_(ObjectRegistry::Register(this)) {}

// After RetireHandle the handle is empty and Unregister ignores it, so a slot is not freed twice.
Object::~Object() { ObjectRegistry::Unregister(handle_); }

void Object::RetireHandle() {
    ObjectRegistry::Unregister(handle_);
    handle_ = {};
}

// On an object still registered, the Unregister gives up the old slot first, so one object never
// holds two.
void Object::RenewHandle() {
    ObjectRegistry::Unregister(handle_);
    handle_ = ObjectRegistry::Register(this);
}

void Object::Destroy(Object* target, float delay) {
    if (!target) return;
    Engine::Current().world().Destroy(target, delay);
}

void Object::DestroyImmediate(Object* target) {
    if (!target) return;
    Engine::Current().world().DestroyImmediate(target);
}

// The overloads share one world call and pass null for whatever the caller did not give.
GameObject* Object::Instantiate(const GameObject* original) {
    if (!original) return nullptr;
    return Engine::Current().world().Instantiate(*original, nullptr, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation) {
    if (!original) return nullptr;
    return Engine::Current().world().Instantiate(*original, &position, &rotation, nullptr);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    return Engine::Current().world().Instantiate(*original, nullptr, nullptr, parent);
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    if (!original) return nullptr;
    return Engine::Current().world().Instantiate(*original, &position, &rotation, parent);
}

void Object::DontDestroyOnLoad(Object* target) {
    if (!target) return;
    Engine::Current().world().DontDestroyOnLoad(target);
}

}  // namespace engine

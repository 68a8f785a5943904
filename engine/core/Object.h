#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ObjectRegistry.h"

namespace engine {

class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

// Base of everything a Ref can point at. The statics are the engine's object operations, callable
// unqualified from any component.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return handle_; }

    // Takes effect at the end of the frame, or after delay seconds of scaled time; children go too.
    static void Destroy(Object* target, float delay = 0.0f);
    static void DestroyImmediate(Object* target);

    // Copies a prefab or a live object with its children and component fields; the copy wakes at once.
    static GameObject* Instantiate(const GameObject* original);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation);
    static GameObject* Instantiate(const GameObject* original, Transform* parent);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent);

    static void DontDestroyOnLoad(Object* target);

    // Active objects only.
    template <class T>
    static T* FindObjectOfType();
    template <class T>
    static std::vector<T*> FindObjectsOfType();

private:
    friend class World;
    friend class GameObject;
    friend class Component;
    friend class TemplatePool;

    // A recycled object (its memory kept for a later copy) leaves the registry as a destroyed one
    // does, and comes back under a new handle: old Refs to it stay empty.
    void RetireHandle();
    void RenewHandle();

    ObjectHandle handle_;
};

}  // namespace engine

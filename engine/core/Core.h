/*
 * Gathers the core and math headers behind one include and defines the two Object searches that
 * need them, both of which ask the current engine's world.
 */
#pragma once

// Everything a component's header and source usually need from the engine core.

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/SmallVector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The body needs Engine and World as complete types, so a source that calls either search has to
// include this header.
template <class T>
T* Object::FindObjectOfType() {
    return Engine::Current().world().FindObjectOfType<T>();
}

template <class T>
std::vector<T*> Object::FindObjectsOfType() {
    return Engine::Current().world().FindObjectsOfType<T>();
}

}  // namespace engine

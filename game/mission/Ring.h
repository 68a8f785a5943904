#pragma once

#include "engine/core/Core.h"

namespace game {

// A ring of a training course: flying out through its trigger collects it, moves the course on to
// the next ring (or finishes it) and praises the player. Its second child's marker bobs.
class Ring final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Ring>& t);

    bool Collected = false;

    // Callbacks
    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;
};

// Shared by rings and targets: the praise line, one of the mission's responses at random.
void ShowPraise();

// Sets the position tween of an object's second child to bob from (0, 4.5, 0) to (0, 5.5, 0).
void BobSecondChild(engine::Transform& transform);

}  // namespace game

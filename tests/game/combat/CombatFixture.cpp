/*
 * Builds in code the objects a level's game manager works on, and takes them down again. Make
 * creates the panels, the kill icon, the hint and, if asked, the player, then hands the manager
 * its references before returning, so they are in place when the next Step runs its start-up.
 */
#include "tests/game/combat/CombatFixture.h"

#include "engine/core/Describe.h"

namespace combat_test {

Flight Flight::Make(bool withPlayer) {
    Flight f;
    GameObject* skull = GameObject::Create("Skull");
    f.skull = skull->AddComponent<TweenColor>();
    f.skull->From = Color::white;
    f.skull->To = Color::red;
    f.skull->Duration = 0.5f;
    f.skull->SetEnabled(false);
    f.pausePop = GameObject::Create("PausePop");
    f.pausePop->SetActive(false);
    f.gameOverPop = GameObject::Create("GameOverPop");
    f.gameOverPop->SetActive(false);
    f.inGameUI = GameObject::Create("InGameUI");
    f.instruction = GameObject::Create("Instruction")->AddComponent<Text>();
    f.instruction->Content = "DRAG TO MOVE";
    if (withPlayer) {
        f.play = GameObject::Create("Player")->AddComponent<game::PlayerController>();
        f.play->SetEnabled(false);
    }
    f.manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    f.manager->Skull = skull;
    f.manager->PausePop = f.pausePop;
    f.manager->GameOverPop = f.gameOverPop;
    f.manager->InGameUI = f.inGameUI;
    f.manager->Instruction = f.instruction;
    return f;
}

void Flight::DestroyAll() const {
    // These are components, so their objects are what must be destroyed. The null check covers a
    // flight made without a player.
    for (Component* c : std::initializer_list<Component*>{manager, skull, instruction, play}) {
        if (c) Object::Destroy(c->gameObject());
    }
    for (GameObject* o : {pausePop, gameOverPop, inGameUI}) Object::Destroy(o);
}

// Registering the method under its name lets a death message sent by name reach the log.
void DeathLog::Describe(TypeInfo<DeathLog>& t) { t.Method("OnDead", &DeathLog::OnDead); }

}  // namespace combat_test

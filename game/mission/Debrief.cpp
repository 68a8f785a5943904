/*
 * Shows the result message and leaves for scene 0 through a delayed call, which goes by the method
 * name registered in Describe.
 */
#include "game/mission/Debrief.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"

namespace game {

void Debrief::Describe(engine::TypeInfo<Debrief>& t) {
    t.Field("Result", &Debrief::Result);
    t.Field("Message", &Debrief::Message);
    t.Field("Seconds", &Debrief::Seconds);
    t.Method("BackToMenu", &Debrief::BackToMenu);
}

void Debrief::Start() {
    if (Result) {
        Result->Content = Message;
    } else {
        engine::Debug::LogWarning("Debrief on '", name(), "': Result is not set; the result is not shown");
    }
    // Scheduled whether or not Result is set, so a missing text does not hold the player here.
    Invoke("BackToMenu", Seconds);
}

void Debrief::BackToMenu() { engine::SceneManager::LoadScene(0); }

}  // namespace game

/*
 * Gives the game-over panel one scripted tap each time it is shown, once it has been visible for
 * ReadSeconds. Update drives it all: a tap under way is carried to its end first, then the panel's
 * time on screen is checked, and only then is a button chosen and a new tap begun. Hiding the
 * panel rearms it for the next showing.
 */
#include "game/bot/BotGameOver.h"

#include "engine/core/Describe.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/GameManager.h"

namespace game {

void BotGameOver::Describe(engine::TypeInfo<BotGameOver>& t) { t.Field("ReadSeconds", &BotGameOver::ReadSeconds); }

void BotGameOver::Start() {
    manager_ = GetComponent<GameManager>();
    if (!manager_ || !manager_->GameOverPop) {
        engine::Debug::LogWarning("BotGameOver on '", name(),
                           "': no GameManager with a GameOverPop on its object; it presses nothing");
    }
}

void BotGameOver::OnDisable() {
    if (fingers_.tapping()) fingers_.Release();
}

void BotGameOver::Update() {
    // A tap takes a few frames: the fingers lift, the tap goes down, and up.
    if (fingers_.tapping()) {
        fingers_.Apply();
        return;
    }
    const GameManager* manager = manager_.get();
    const engine::GameObject* panel = manager ? manager->GameOverPop.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) {
        shownSince_ = -1.0f;
        pressed_ = false;
        return;
    }
    const float now = engine::Time::unscaledTime();
    if (shownSince_ < 0.0f) shownSince_ = now;
    if (pressed_ || now - shownSince_ < ReadSeconds) return;
    // Set before the button is looked up, so a panel without a usable one warns once per showing
    // instead of on every frame.
    pressed_ = true;
    engine::Button* button = PanelButton();
    const auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !rect->laidOut()) {
        engine::Debug::LogWarning("BotGameOver on '", name(), "': the game-over panel has no laid-out Restart or Menu button");
        return;
    }
    engine::Vector2 c[4];
    rect->GetScreenCorners(c);
    // The zero steering and fire points are never touched: Update stops calling Apply once the tap
    // ends, before a steering finger could go down.
    fingers_.Begin(engine::Screen::width(), engine::Screen::height(), false, engine::Vector2::zero,
                   engine::Vector2::zero);
    fingers_.Tap((c[0] + c[2]) * 0.5f);
    fingers_.Apply();
}

// Update has already checked the panel, which is dereferenced here. Restart wins wherever it
// stands among the buttons; the first Menu is only the fallback.
engine::Button* BotGameOver::PanelButton() const {
    engine::Button* menu = nullptr;
    for (engine::Button* button : manager_->GameOverPop->GetComponentsInChildren<engine::Button>()) {
        if (!button->IsInteractable()) continue;
        for (const engine::EventListener& listener : button->OnClick.listeners()) {
            if (listener.method == "Restart") return button;
            if (listener.method == "Menu" && !menu) menu = button;
        }
    }
    return menu;
}

}  // namespace game

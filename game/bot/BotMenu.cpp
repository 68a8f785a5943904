/*
 * Walks the menu one tap at a time toward an entry chosen at the start. Start turns the stored
 * mission into a goal and gathers the tweens whose motion counts as the menu moving. Update then
 * waits for a quiet spell, asks NextTap for the button that leads on from what is on screen, and
 * feeds the tap to the fingers over the following frames. No route is stored: each step is worked
 * out afresh from the visible elements, so the walk recovers from whatever panel it finds open.
 */
#include "game/bot/BotMenu.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/Describe.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "game/menu/Menu.h"
#include "game/mission/PrefKeys.h"

namespace game {

namespace {

constexpr int kCourses = 4;  // MissionButtons holds the four courses first, then the battles

// Shown and still: its tween has played forward to the end and stopped, and it takes a tap.
template <class Tween>
bool AtRest(const Menu::Object& element) {
    if (!element || !element->activeInHierarchy()) return false;
    const Tween* tween = element->GetComponent<Tween>();
    // A tween that has played backward to hide its element is disabled too, so being stopped is
    // not enough: it must also have run forward to factor 1.
    if (!tween || tween->enabled() || !tween->playingForward() || tween->factor() < 1.0f) return false;
    const auto* button = element->GetComponent<engine::Button>();
    const auto* rect = element->GetComponent<engine::RectTransform>();
    return button && button->IsInteractable() && rect && rect->laidOut();
}

bool Shown(const Menu::Object& element) { return AtRest<engine::TweenPosition>(element); }
bool ScaledIn(const Menu::Object& element) { return AtRest<engine::TweenScale>(element); }

}  // namespace

void BotMenu::Describe(engine::TypeInfo<BotMenu>& t) {
    t.Field("QuietSeconds", &BotMenu::QuietSeconds);
    t.Field("RepeatSeconds", &BotMenu::RepeatSeconds);
}

void BotMenu::Start() {
    menu_ = GetComponent<Menu>();
    if (!menu_) {
        engine::Debug::LogWarning("BotMenu on '", name(), "': no Menu on its object; it presses nothing");
        return;
    }
    const int entries = static_cast<int>(menu_->MissionButtons.size());
    const int mission = engine::PlayerPrefs::GetInt(PrefKeys::Mission);
    // Clamped so that it can index MissionButtons. With 10 entries, a stored 2 stays 2 (course 3),
    // while 12 becomes 9, logged as battle 6. It is read only here, so a later change to the
    // stored mission does not move the goal.
    goal_ = mission < 0 || entries == 0 ? -1 : std::min(mission, entries - 1);
    engine::Debug::Log("Bot at the menu, heading for ", goal_ < 0 ? std::string("free roam")
                                                        : goal_ < kCourses
                                                            ? "course " + std::to_string(goal_ + 1)
                                                            : "battle " + std::to_string(goal_ - kCourses + 1));
    // The canvas's elements and the jet; the jet's idle bob, like any looping tween, never ends.
    auto collect = [this](const engine::GameObject& root) {
        // Passing true takes in inactive children as well, since panels that are still closed will
        // move later. A looping tween in the list would keep Moving true and no tap would ever
        // start.
        for (engine::TweenPosition* tween : root.GetComponentsInChildren<engine::TweenPosition>(true)) {
            if (tween->Style == engine::TweenStyle::Once) moves_.emplace_back(tween);
        }
        for (engine::TweenScale* tween : root.GetComponentsInChildren<engine::TweenScale>(true)) {
            if (tween->Style == engine::TweenStyle::Once) moves_.emplace_back(tween);
        }
    };
    collect(*gameObject());
    if (menu_->Plane) collect(*menu_->Plane);
    quietSince_ = engine::Time::time();
}

bool BotMenu::Moving() const {
    return std::any_of(moves_.begin(), moves_.end(), [](const engine::Ref<engine::Tweener>& tween) {
        const engine::Tweener* t = tween.get();
        // A tween destroyed since Start leaves an empty reference, which counts as still.
        return t && t->enabled();
    });
}

void BotMenu::OnDisable() {
    if (fingers_.tapping()) fingers_.Release();
}

void BotMenu::Update() {
    // A tap takes a few frames: down one frame and up the next.
    const float now = engine::Time::time();
    if (fingers_.tapping()) {
        fingers_.Apply();
        // The quiet spell starts over while the tap is being delivered, so the menu gets its full
        // QuietSeconds to react.
        quietSince_ = now;
        return;
    }
    if (!menu_) return;
    if (Moving()) quietSince_ = now;
    if (now - quietSince_ < QuietSeconds) return;
    engine::GameObject* next = NextTap();
    // With RepeatSeconds at 8, a button tapped at 20.0 is left alone until 28.0, but a different
    // one may be tapped as soon as the menu has been quiet long enough.
    if (!next || (next == lastTap_.get() && now - lastTapAt_ < RepeatSeconds)) return;
    engine::Vector2 c[4];
    // No null check is needed: NextTap returns only elements that passed AtRest, which requires a
    // laid-out RectTransform.
    next->GetComponent<engine::RectTransform>()->GetScreenCorners(c);
    engine::Debug::Log("Bot taps '", next->name(), "'");
    fingers_.Begin(engine::Screen::width(), engine::Screen::height(), false, engine::Vector2::zero,
                   engine::Vector2::zero);
    fingers_.Tap((c[0] + c[2]) * 0.5f);
    fingers_.Apply();
    ++taps_;
    quietSince_ = lastTapAt_ = now;
    lastTap_ = next;
}

engine::GameObject* BotMenu::NextTap() const {
    const Menu* m = menu_.get();
    if (!m || (m->LoadingScreen && m->LoadingScreen->activeInHierarchy())) return nullptr;
    // The goal's own button, then the ways toward the panel that holds it, in the order a player
    // looks: what leads on from here, else back out of the wrong list, else into the play menu.
    const Menu::Object* course[kCourses][2] = {{&m->TrainingOne_button, &m->t1_Plane_1},
                                               {&m->TrainingTwo_button, &m->t2_Plane_1},
                                               {&m->TrainingThree_button, &m->t3_Plane_1},
                                               {&m->TrainingFour_button, &m->t4_Plane_1}};
    auto first = [](std::initializer_list<std::pair<const Menu::Object*, bool>> steps) -> engine::GameObject* {
        // The flag says which tween brings the element in: true for scale, false for position. The
        // wrong one would find no such tween, or one that says nothing about the element's
        // arrival, and the step could be passed over.
        for (const auto& [element, scaled] : steps) {
            if (scaled ? ScaledIn(*element) : Shown(*element)) return element->get();
        }
        return nullptr;
    };
    if (goal_ >= 0 && goal_ < kCourses) {
        // For goal 2 the third course's aircraft is tried first, then that course's button. If
        // neither is at rest but the aircraft panel's back button is, another course's aircraft
        // are showing, and the bot backs out.
        return first({{course[goal_][1], true},
                      {course[goal_][0], false},
                      {&m->PlaneSelectBack_button, true},
                      {&m->Training_button, false},
                      {&m->missionSelectPanelBack_button, false},
                      {&m->Play_button, false}});
    }
    if (goal_ >= kCourses) {
        // In range because Start clamped the goal to the last entry; the list must not shrink
        // afterwards.
        return first({{&m->MissionButtons[static_cast<std::size_t>(goal_)], false},
                      {&m->MissionSelect_button, false},
                      {&m->PlaneSelectBack_button, true},
                      {&m->Trainingback_button, false},
                      {&m->Play_button, false}});
    }
    return first({{&m->freeRoam_button, false},
                  {&m->PlaneSelectBack_button, true},
                  {&m->Trainingback_button, false},
                  {&m->missionSelectPanelBack_button, false},
                  {&m->Play_button, false}});
}

}  // namespace game

// Menu's moves between the main menu, the play menu, the battle list, the training list and the
// aircraft lists. Each step shows or hides one element and waits; a press during a move starts its own
// routine beside the running one, and each routine ends by showing a whole panel.
#include <array>
#include <vector>

#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuTweens.h"

using namespace engine;
using namespace game::MenuTweens;

namespace game {

namespace {

// Plane's idle tween (index 0) switched on or off; its aside tween (index 1) played either way.
void PlaneIdle(const Menu::Object& plane, bool on) {
    // A null Plane is skipped, and so is one without position tweens. The indexes follow the order
    // in which GetComponents lists them, so adding or reordering TweenPosition components on the
    // plane changes which tween is the idle one.
    if (!plane) return;
    std::vector<TweenPosition*> tweens = plane->GetComponents<TweenPosition>();
    if (!tweens.empty()) tweens[0]->SetEnabled(on);
}

void PlaneAside(const Menu::Object& plane, bool forward) {
    if (!plane) return;
    std::vector<TweenPosition*> tweens = plane->GetComponents<TweenPosition>();
    // Index 1 needs at least two tweens; with only the idle tween present the plane stays where it
    // is.
    if (tweens.size() > 1) tweens[1]->Play(forward);
}

}  // namespace

// The handlers only start routines; the waits happen inside the routines and do not hold up the
// press.
void Menu::PlayButton() { StartRoutine(Play()); }
void Menu::MissionSelect_Back() { StartRoutine(MissionSelectBackButton()); }
void Menu::MissionSelectButton() { StartRoutine(MissionSelectCoroutine()); }
void Menu::MissionSelectPanelBack_Button() { StartRoutine(MissionSelectPanelBack()); }
void Menu::TrainingButton() { StartRoutine(TrainingSelect()); }
void Menu::TrainingBackButton() { StartRoutine(TrainingSelectBack()); }
// The four training buttons share one routine; the number is the course, counted from 1, and picks
// the aircraft list in PlaneSelect.
void Menu::TrainingOne() { StartRoutine(PlaneSelect(1)); }
void Menu::TrainingTwo() { StartRoutine(PlaneSelect(2)); }
void Menu::TrainingThree() { StartRoutine(PlaneSelect(3)); }
void Menu::TrainingFour() { StartRoutine(PlaneSelect(4)); }
// One back button serves all four aircraft lists. It passes no course, so the routine goes by
// trainingPanel_, which PlaneSelect set.
void Menu::PlaneSelect_Back() { StartRoutine(TrainingOnePlaneSelect_Back()); }

// The waits add up, since each step starts after the one before: the main menu's five buttons
// leave over 1.5 s, freeRoam_button enters at 2.1 s and MissionSelectBack_button closes the move
// at 3.1 s.
Routine Menu::Play() {
    Hide(Play_button);
    co_await Wait(0.1f);
    Hide(rateus_button);
    co_await Wait(0.2f);
    Hide(highScore_button);
    co_await Wait(0.3f);
    Hide(credit_button);
    co_await Wait(0.9f);
    Hide(quit_button);
    co_await Wait(0.6f);
    Show(freeRoam_button);
    co_await Wait(0.1f);
    Show(Training_button);
    co_await Wait(0.2f);
    Show(MissionSelect_button);
    co_await Wait(0.3f);
    Show(Multiplayer_button);
    co_await Wait(0.4f);
    Show(MissionSelectBack_button);
}

// The reverse of Play: the play menu leaves first, in the order it came, and MenuPanel is played
// forward at 2.1 s, ahead of the main menu's buttons, which end with quit_button at 3.7 s.
Routine Menu::MissionSelectBackButton() {
    Hide(MenuPanel);
    co_await Wait(0.1f);
    Hide(freeRoam_button);
    co_await Wait(0.2f);
    Hide(Training_button);
    co_await Wait(0.3f);
    Hide(MissionSelect_button);
    co_await Wait(0.4f);
    Hide(Multiplayer_button);
    co_await Wait(0.5f);
    Hide(MissionSelectBack_button);
    co_await Wait(0.6f);
    Show(MenuPanel);
    co_await Wait(0.1f);
    Show(Play_button);
    co_await Wait(0.1f);
    Show(rateus_button);
    co_await Wait(0.2f);
    Show(highScore_button);
    co_await Wait(0.3f);
    Show(credit_button);
    co_await Wait(0.9f);
    Show(quit_button);
}

Routine Menu::MissionSelectCoroutine() {
    Hide(MenuPanel);
    co_await Wait(0.1f);
    Hide(freeRoam_button);
    co_await Wait(0.1f);
    Hide(Training_button);
    co_await Wait(0.2f);
    Hide(MissionSelect_button);
    co_await Wait(0.3f);
    Hide(Multiplayer_button);
    co_await Wait(0.4f);
    Hide(MissionSelectBack_button);
    co_await Wait(0.5f);
    // By now, 1.6 s in, the whole play menu has been told to leave. The idle tween goes off as the
    // aside tween starts, because both are position tweens on the same plane.
    PlaneAside(Plane, true);
    PlaneIdle(Plane, false);
    // Pointers to the Menu's own fields, not copies: each step reads the field at its turn, and an
    // unset battle only costs its 0.2 s. The array lives in the routine's frame, so it lasts
    // across the waits.
    const std::array<const Object*, 9> battles{&battleZero_button,  &battleOne_button,   &battleTwo_button,
                                               &battleThree_button, &battleFive_button,  &battleSix_button,
                                               &battleSeven_button, &battleEight_button, &battleNine_button};
    for (const Object* battle : battles) {
        Show(*battle);
        co_await Wait(0.2f);
    }
    // Nine battles at 0.2 s each put the way back 1.8 s after the first battle.
    Show(missionSelectPanelBack_button);
}

Routine Menu::MissionSelectPanelBack() {
    const std::array<const Object*, 9> battles{&battleZero_button,  &battleOne_button,   &battleTwo_button,
                                               &battleThree_button, &battleFive_button,  &battleSix_button,
                                               &battleSeven_button, &battleEight_button, &battleNine_button};
    for (const Object* battle : battles) {
        Hide(*battle);
        co_await Wait(0.2f);
    }
    Hide(missionSelectPanelBack_button);
    co_await Wait(0.2f);
    // The plane returns in two steps: the aside tween reverses first, and the idle tween is
    // switched on 0.2 s later, so the two do not start together.
    PlaneAside(Plane, false);
    co_await Wait(0.2f);
    PlaneIdle(Plane, true);
    Show(MenuPanel);
    co_await Wait(0.1f);
    Show(freeRoam_button);
    co_await Wait(0.2f);
    Show(Training_button);
    co_await Wait(0.3f);
    Show(MissionSelect_button);
    co_await Wait(0.4f);
    Show(Multiplayer_button);
    co_await Wait(0.5f);
    Show(MissionSelectBack_button);
}

Routine Menu::TrainingSelect() {
    Hide(MenuPanel);
    co_await Wait(0.1f);
    Hide(freeRoam_button);
    co_await Wait(0.2f);
    Hide(Training_button);
    co_await Wait(0.3f);
    Hide(MissionSelect_button);
    co_await Wait(0.4f);
    Hide(Multiplayer_button);
    co_await Wait(0.5f);
    Hide(MissionSelectBack_button);
    co_await Wait(0.4f);
    // The plane stays aside through the aircraft lists as well: PlaneSelect and its back routine
    // do not touch it, and TrainingSelectBack brings it home.
    PlaneAside(Plane, true);
    PlaneIdle(Plane, false);
    Show<TweenScale>(PlanetSelectPanel);
    co_await Wait(0.1f);
    Show(TrainingOne_button);
    co_await Wait(0.1f);
    Show(TrainingTwo_button);
    co_await Wait(0.2f);
    Show(TrainingThree_button);
    co_await Wait(0.3f);
    Show(TrainingFour_button);
    co_await Wait(0.4f);
    Show(Trainingback_button);
}

Routine Menu::TrainingSelectBack() {
    Hide(TrainingOne_button);
    co_await Wait(0.1f);
    Hide(TrainingTwo_button);
    co_await Wait(0.2f);
    Hide(TrainingThree_button);
    co_await Wait(0.3f);
    Hide(TrainingFour_button);
    co_await Wait(0.4f);
    Hide(Trainingback_button);
    co_await Wait(0.5f);
    Hide<TweenScale>(PlanetSelectPanel);
    co_await Wait(0.5f);
    // The panel shrinks from 1.5 s, the plane turns back at 2.0 s, and it idles again from 2.6 s,
    // in the same step that returns MenuPanel.
    PlaneAside(Plane, false);
    co_await Wait(0.6f);
    PlaneIdle(Plane, true);
    Show(MenuPanel);
    co_await Wait(0.1f);
    Show(freeRoam_button);
    co_await Wait(0.2f);
    Show(Training_button);
    co_await Wait(0.3f);
    Show(MissionSelect_button);
    co_await Wait(0.4f);
    Show(Multiplayer_button);
    co_await Wait(0.5f);
    Show(MissionSelectBack_button);
}

// TrainingOnePlaneSelect .. TrainingFourPlaneSelect: one routine, told the course.
Routine Menu::PlaneSelect(int course) {
    // Each row holds a title and then three aircraft. The rows must match those in
    // TrainingOnePlaneSelect_Back, which hides what this routine shows.
    const std::array<std::array<const Object*, 4>, 4> lists{{
        {&title_TrainingOne, &t1_Plane_1, &t1_Plane_2, &t1_Plane_3},
        {&title_TrainingTwo, &t2_Plane_1, &t2_Plane_2, &t2_Plane_3},
        {&title_TrainingThree, &t3_Plane_1, &t3_Plane_2, &t3_Plane_3},
        {&title_TrainingFour, &t4_Plane_1, &t4_Plane_2, &t4_Plane_3},
    }};
    // The course must be 1 to 4, as the four handlers pass it, because operator[] checks nothing.
    // Course 3 reads row 2, the t3_ aircraft.
    const auto& list = lists[static_cast<std::size_t>(course - 1)];
    // Recorded before the first wait, so a back press during the move already finds the right
    // list.
    trainingPanel_ = course;
    Hide(TrainingOne_button);
    co_await Wait(0.1f);
    Hide(TrainingTwo_button);
    co_await Wait(0.2f);
    Hide(TrainingThree_button);
    co_await Wait(0.3f);
    Hide(TrainingFour_button);
    co_await Wait(0.4f);
    Hide(Trainingback_button);
    co_await Wait(0.6f);
    Show<TweenScale>(PlanetSelectPanel);
    co_await Wait(0.1f);
    Show<TweenScale>(*list[0]);
    co_await Wait(0.1f);
    Show<TweenScale>(*list[1]);
    co_await Wait(0.1f);
    Show<TweenScale>(*list[2]);
    co_await Wait(0.2f);
    Show<TweenScale>(*list[3]);
    co_await Wait(0.3f);
    Show<TweenScale>(PlaneSelectBack_button);
}

Routine Menu::TrainingOnePlaneSelect_Back() {
    const std::array<std::array<const Object*, 4>, 4> lists{{
        {&title_TrainingOne, &t1_Plane_1, &t1_Plane_2, &t1_Plane_3},
        {&title_TrainingTwo, &t2_Plane_1, &t2_Plane_2, &t2_Plane_3},
        {&title_TrainingThree, &t3_Plane_1, &t3_Plane_2, &t3_Plane_3},
        {&title_TrainingFour, &t4_Plane_1, &t4_Plane_2, &t4_Plane_3},
    }};
    // Looks for the list that PlaneSelect recorded. The field is read afresh on every pass, and
    // the waits inside a pass let a new press change it. A number outside 1 to 4 hides no list and
    // goes straight to the training buttons.
    for (int k = 1; k <= 4; ++k) {
        if (trainingPanel_ != k) continue;
        const auto& list = lists[static_cast<std::size_t>(k - 1)];
        Hide<TweenScale>(*list[1]);
        co_await Wait(0.1f);
        Hide<TweenScale>(*list[2]);
        co_await Wait(0.2f);
        Hide<TweenScale>(*list[3]);
        co_await Wait(0.3f);
        Hide<TweenScale>(PlaneSelectBack_button);
        co_await Wait(0.4f);
        // The title goes last, 1.0 s after the first aircraft, and the training buttons follow
        // without a further wait.
        Hide<TweenScale>(*list[0]);
    }
    Show(TrainingOne_button);
    co_await Wait(0.1f);
    Show(TrainingTwo_button);
    co_await Wait(0.2f);
    Show(TrainingThree_button);
    co_await Wait(0.3f);
    Show(TrainingFour_button);
    co_await Wait(0.4f);
    Show(Trainingback_button);
}

}  // namespace game

/*
 * Checks how routines wait, nest, stop and fail to start, by stepping a test world and looking at
 * what they leave behind. Mark writes "label@frame" lines into the trace shared with the probes,
 * and At builds the lines expected. The stop tests use counters instead: Ticking counts resumes
 * and FrameGuard counts freed frames. Tests that compare the trace clear it after their setup,
 * which keeps the probe's Awake and Start out of it. Expected frame numbers include the setup
 * steps, so a routine started after Step(3) starts in frame 3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Hook.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Hook;
using core_tests::Probe;
using core_tests::Trace;
using core_tests::TraceWithout;
using testing_support::TestWorld;
using Lines = std::vector<std::string>;

namespace {

// Traces "label@frame".
void Mark(const std::string& label) { Trace().push_back(label + "@" + std::to_string(Time::frameCount())); }

// Must build the same text as Mark, since the tests compare whole lines: At("next", 4) is
// "next@4".
std::string At(const std::string& label, long frame) { return label + "@" + std::to_string(frame); }

// A local of a routine: counts the routine frames that were freed.
struct FrameGuard {
    // Not owned. The counter must outlive the routine, because the guard writes to it when the
    // frame is destroyed.
    int* freed;
    // Runs when the routine's frame is destroyed, whether the routine reached its end or was
    // stopped while waiting.
    ~FrameGuard() { ++*freed; }
};

// Parameters by value: a routine's frame keeps copies of them.
Routine WaitThenMark(std::string label, float seconds) {
    co_await Wait(seconds);
    Mark(label);
}

Routine NextFrameThenMark(std::string label) {
    co_await NextFrame();
    Mark(label);
}

// Has no end of its own, so its guard counts only when the frame is destroyed from outside. The
// first tick comes the frame after it starts.
Routine Ticking(int* ticks, int* freed) {
    FrameGuard guard{freed};
    while (true) {
        co_await NextFrame();
        ++*ticks;
    }
}

Routine TickingInside(int* ticks, int* freed) {
    FrameGuard guard{freed};
    // Two frames exist from here on, this one and the awaited one, each with its own guard, so
    // stopping the outer routine has to add 2 to freed. The await does not return, as Ticking
    // loops forever.
    co_await Ticking(ticks, freed);
    Mark("never");
}

struct WaitCase {
    float seconds;
    int frames;  // after the frame it started in
};

TEST(Routine, WaitEndsOnTheFirstFrameAfterItsTimeHasPassed) {
    // The counts follow from 60 frames a second, rounded up, with at least one frame. For 0.02 s,
    // one frame has passed only 0.0167 s and two have passed 0.0333 s, so it takes 2.
    const std::vector<WaitCase> cases = {
        {0.0f, 1}, {0.01f, 1}, {1.0f / 60.0f, 1}, {0.02f, 2}, {0.1f, 6}, {0.25f, 15}, {1.0f, 60},
    };
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    w.Step(3);
    Trace().clear();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        probe->StartRoutine(WaitThenMark("wait" + std::to_string(i), cases[i].seconds));
    }
    // Started inside an Update (of frame 5), before the routines of that frame run.
    int frame = 0;
    GameObject::Create("Starter")->AddComponent<Hook>()->OnUpdate = [&](Hook& self) {
        // The starter is made after frame 3, so its first Update is in frame 4 and its second in
        // frame 5.
        if (++frame != 2) return;
        self.StartRoutine(WaitThenMark("fromUpdate", 0.1f));
        self.StartRoutine(WaitThenMark("fromUpdateZero", 0.0f));
        self.StartRoutine(NextFrameThenMark("fromUpdateNext"));
    };
    EXPECT_EQ(Trace(), Lines{}) << "even a wait of 0 s waits for a later frame";
    w.Step(90);
    Lines expected;
    for (std::size_t i = 0; i < cases.size(); ++i)
        expected.push_back(At("wait" + std::to_string(i), 3 + cases[i].frames));
    // Counted from frame 5: 0.1 s is 6 frames, giving 11. The zero wait and NextFrame give 6, not
    // 5, although the routines of frame 5 had yet to run when they started.
    expected.push_back(At("fromUpdate", 11));
    expected.push_back(At("fromUpdateZero", 6));
    expected.push_back(At("fromUpdateNext", 6));
    // Routines due in the same frame may resume in any order: compare as sets.
    Lines actual = Trace();
    // Sorting both lists drops the order of resuming but still catches a missing, extra or doubled
    // line.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    // Finished routines must leave the scheduler, or the count would grow with each start.
    EXPECT_EQ(w.world().scheduler().RoutineCount(), 0u);
}

TEST(Routine, WaitStandsStillWhileTheTimeScaleIsZero) {
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    w.Step();
    Time::SetTimeScale(0.0f);
    Trace().clear();
    probe->StartRoutine(WaitThenMark("done", 0.1f));
    w.Step(60);
    EXPECT_EQ(Trace(), Lines{});
    Time::SetTimeScale(1.0f);
    w.Step(6);
    // One setup frame, 60 frames at scale zero and 6 at normal speed make 67. The stopped frames
    // advance the frame count but add nothing to the 0.1 s wait.
    EXPECT_EQ(Trace(), Lines{At("done", 67)});
}

Routine FrameSteps() {
    Mark("start");
    co_await NextFrame();
    Mark("next");
    co_await EndOfFrame();
    Mark("endOfFrame");
    co_await NextFrame();
    Mark("after");
}

TEST(Routine, NextFrameResumesNextFrameAndEndOfFrameAfterTheGui) {
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    w.Step(3);
    probe->TraceFrames = true;
    Trace().clear();
    probe->StartRoutine(FrameSteps());
    EXPECT_EQ(Trace(), Lines{At("start", 3)}) << "runs to its first wait at once";
    w.Step(3);
    // Fixes the place of routines within a frame: NextFrame resumes between Update and LateUpdate,
    // EndOfFrame after OnGUI. FixedUpdate lines are filtered out, so fixed steps do not affect the
    // comparison.
    EXPECT_EQ(TraceWithout("FixedUpdate"),
              (Lines{At("start", 3),                                                             //
                     "P.Update", At("next", 4), "P.LateUpdate", "P.OnGUI", At("endOfFrame", 4),  //
                     "P.Update", At("after", 5), "P.LateUpdate", "P.OnGUI",                      //
                     "P.Update", "P.LateUpdate", "P.OnGUI"}));
}

Routine UntilFlag(bool* flag) {
    // The lambda copies the pointer, not the bool, so it sees later changes by the test. The bool
    // must live as long as the routine waits.
    co_await WaitUntil([flag] { return *flag; });
    Mark("until");
}

TEST(Routine, WaitUntilResumesTheFrameAfterItsConditionHolds) {
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    w.Step(3);
    bool flag = false;
    Trace().clear();
    probe->StartRoutine(UntilFlag(&flag));
    w.Step(5);
    EXPECT_EQ(Trace(), Lines{});
    flag = true;
    w.Step(3);
    // The flag is set between frames 8 and 9, and the next check is in frame 9.
    EXPECT_EQ(Trace(), Lines{At("until", 9)});

    // A condition that already holds does not wait.
    Trace().clear();
    probe->StartRoutine(UntilFlag(&flag));
    EXPECT_EQ(Trace(), Lines{At("until", 11)});
}

Routine Grandchild() {
    Mark("grandchild");
    co_await NextFrame();
    Mark("grandchild.end");
}

Routine Child() {
    Mark("child");
    co_await Wait(0.1f);
    Mark("child.waited");
    co_await Grandchild();
    Mark("child.end");
}

Routine NoWait() {
    Mark("nowait");
    // Makes this a coroutine even though it waits for nothing, so Parent can await it.
    co_return;
}

Routine Parent() {
    Mark("parent");
    co_await Child();
    Mark("parent.middle");
    co_await NoWait();
    Mark("parent.end");
}

TEST(Routine, AwaitingAnotherRoutineRunsItToTheEndFirst) {
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    w.Step(3);
    Trace().clear();
    const RoutineHandle handle = probe->StartRoutine(Parent());
    EXPECT_TRUE(w.world().scheduler().IsRunning(handle));
    w.Step(10);
    // Only real waits cost frames. The 0.1 s wait moves from 3 to 9 and Grandchild's NextFrame to
    // 10; from there each routine that ends resumes its awaiter in the same frame, and NoWait adds
    // none.
    EXPECT_EQ(Trace(), (Lines{At("parent", 3), At("child", 3), At("child.waited", 9), At("grandchild", 9),
                              At("grandchild.end", 10), At("child.end", 10), At("parent.middle", 10), At("nowait", 10),
                              At("parent.end", 10)}));
    EXPECT_FALSE(w.world().scheduler().IsRunning(handle));
    EXPECT_EQ(w.world().scheduler().RoutineCount(), 0u);
}

struct StopCase {
    const char* what;
    std::function<void(GameObject& parent, GameObject& object, Probe& probe)> stop;
    int extraTicks;  // a destroyed object still runs to the end of the frame
    std::function<void(GameObject& parent, GameObject& object)> restore;  // for the ones still alive
};

TEST(Routine, StopsWhenItsObjectIsDeactivatedOrDestroyedAndItsFramesAreFreed) {
    // Deactivating stops the routine at once, so no tick is added. Destroying takes effect at the
    // end of the next frame stepped, so the routine ticks once more, from 3 to 4. Only the
    // deactivated cases can be restored.
    const std::vector<StopCase> cases = {
        {"object deactivated", [](GameObject&, GameObject& o, Probe&) { o.SetActive(false); }, 0,
         [](GameObject&, GameObject& o) { o.SetActive(true); }},
        {"parent deactivated", [](GameObject& p, GameObject&, Probe&) { p.SetActive(false); }, 0,
         [](GameObject& p, GameObject&) { p.SetActive(true); }},
        {"object destroyed", [](GameObject&, GameObject& o, Probe&) { Object::Destroy(&o); }, 1, nullptr},
        {"parent destroyed", [](GameObject& p, GameObject&, Probe&) { Object::Destroy(&p); }, 1, nullptr},
        {"component destroyed", [](GameObject&, GameObject&, Probe& b) { Object::Destroy(&b); }, 1, nullptr},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counters are declared before the world, so they are still there when it is
        // destroyed.
        int ticks = 0;
        int freed = 0;
        TestWorld w;
        GameObject* parent = GameObject::Create("Parent");
        GameObject* object = GameObject::Create("P", parent->transform());
        Probe* probe = object->AddComponent<Probe>();
        probe->StartRoutine(TickingInside(&ticks, &freed));
        w.Step(3);
        EXPECT_EQ(ticks, 3);
        c.stop(*parent, *object, *probe);
        w.Step(3);
        EXPECT_EQ(ticks, 3 + c.extraTicks);
        EXPECT_EQ(freed, 2) << "the routine and the one it awaits";
        EXPECT_EQ(w.world().scheduler().RoutineCount(), 0u);
        if (c.restore) {
            c.restore(*parent, *object);
            w.Step(3);
            // Activating the object again must not revive the routine; it would have to be started
            // anew.
            EXPECT_EQ(ticks, 3) << "a stopped routine stays stopped";
        }
    }
}

TEST(Routine, StopRoutineAndStopAllRoutinesStopOnlyTheirOwn) {
    // Declared before the world because b's routine is still running when the test ends, and its
    // guard may write to freed while the world is torn down.
    int ticksA1 = 0, ticksA2 = 0, ticksB = 0, freed = 0;
    TestWorld w;
    Probe* a = GameObject::Create("A")->AddComponent<Probe>();
    Probe* b = GameObject::Create("B")->AddComponent<Probe>();
    const RoutineHandle a1 = a->StartRoutine(Ticking(&ticksA1, &freed));
    const RoutineHandle a2 = a->StartRoutine(Ticking(&ticksA2, &freed));
    b->StartRoutine(Ticking(&ticksB, &freed));
    ASSERT_TRUE(a1);
    ASSERT_TRUE(a2);
    w.Step(2);

    a->StopRoutine(a1);
    // A handle works only through the behaviour that started the routine, so a2 keeps ticking,
    // from 2 to 4.
    b->StopRoutine(a2);  // not b's: nothing
    w.Step(2);
    EXPECT_EQ(ticksA1, 2);
    EXPECT_EQ(ticksA2, 4);
    EXPECT_EQ(ticksB, 4);
    EXPECT_EQ(freed, 1);

    a->StopAllRoutines();
    w.Step(2);
    EXPECT_EQ(ticksA2, 4);
    EXPECT_EQ(ticksB, 6);
    EXPECT_EQ(freed, 2);
    // The one left is b's, which StopAllRoutines on a must not touch.
    EXPECT_EQ(w.world().scheduler().RoutineCount(), 1u);
}

Routine ActOnItself(Behaviour* self, std::function<void(Behaviour&)> act, int* freed) {
    FrameGuard guard{freed};
    co_await NextFrame();
    Mark("before");
    // May stop this very routine while it runs. Destroying a coroutine that is not suspended is
    // undefined in C++, so its frame has to last until the next wait.
    act(*self);
    Mark("after");  // runs on to its next wait
    co_await NextFrame();
    Mark("never");
}

struct SelfCase {
    const char* what;
    std::function<void(Behaviour&)> act;
};

TEST(Routine, RoutineThatEndsItselfMidRunIsSafe) {
    const std::vector<SelfCase> cases = {
        {"deactivates its object", [](Behaviour& b) { b.gameObject()->SetActive(false); }},
        {"deactivates its parent", [](Behaviour& b) { b.transform()->parent()->gameObject()->SetActive(false); }},
        {"stops all its routines", [](Behaviour& b) { b.StopAllRoutines(); }},
        {"destroys its object", [](Behaviour& b) { Object::Destroy(b.gameObject()); }},
    };
    for (const SelfCase& c : cases) {
        SCOPED_TRACE(c.what);
        int freed = 0;
        TestWorld w;
        GameObject* parent = GameObject::Create("Parent");
        Probe* probe = GameObject::Create("P", parent->transform())->AddComponent<Probe>();
        w.Step();
        Trace().clear();
        const RoutineHandle handle = probe->StartRoutine(ActOnItself(probe, c.act, &freed));
        w.Step(4);
        // Started in frame 1, so it resumes in frame 2. The filter drops the probe's OnDisable and
        // OnDestroy lines, which some of the cases cause.
        EXPECT_EQ(TraceWithout(".On"), (Lines{At("before", 2), At("after", 2)}));
        // Exactly 1: the frame is freed, and not a second time when the object itself goes.
        EXPECT_EQ(freed, 1);
        EXPECT_FALSE(w.world().scheduler().IsRunning(handle));
        EXPECT_EQ(w.world().scheduler().RoutineCount(), 0u);
    }
}

TEST(Routine, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    TestWorld w;
    GameObject* object = GameObject::Create("Sleeper");
    Probe* probe = object->AddComponent<Probe>();
    object->SetActive(false);
    w.log().Clear();
    Trace().clear();
    const RoutineHandle handle = probe->StartRoutine(WaitThenMark("ran", 0.0f));
    EXPECT_FALSE(handle);
    EXPECT_EQ(w.log().Count("Routine couldn't be started because the game object 'Sleeper' is inactive"), 1);
    object->SetActive(true);
    w.Step(3);
    // The refused routine is not kept for later: activating the object does not start it.
    EXPECT_EQ(core_tests::TraceWith("ran"), Lines{});
    EXPECT_EQ(w.world().scheduler().RoutineCount(), 0u);
}

TEST(Routine, StartsByTheNameOfADescribedMethod) {
    TestWorld w;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
    w.Step();
    Trace().clear();
    // Looks the method up by its described name and runs it to its first wait, so "Blink" is
    // traced before any step.
    probe->StartRoutine("Blink");
    EXPECT_EQ(Trace(), Lines{"P.Blink"});
    w.Step();
    EXPECT_EQ(Trace(), (Lines{"P.Blink", "P.Blinked"}));

    w.log().Clear();
    // No method of this name is described, so the start fails with a log entry.
    probe->StartRoutine("Wink");
    EXPECT_TRUE(w.log().Contains("Routine 'Wink' couldn't be started"));
}

}  // namespace

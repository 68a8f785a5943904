/*
 * Runs delayed method calls and coroutines for behaviours against the shared clock. A routine runs
 * at once when started and, on suspending, records in its RoutineState what it waits for; the
 * frame passes test that record and resume it until it is done, fails or is stopped. Cancelling or
 * stopping only marks or empties an entry, and the lists are compacted once a pass is over, since
 * the code being run may itself start or stop entries.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

// Scaled time is summed from float frame deltas; a wait of 0.1 s after six 1/60 s frames is due.
constexpr double kTimeSlack = 1e-5;

}  // namespace

namespace detail {

void SuspendForSeconds(RoutineState& state, float seconds) {
    const Clock& clock = Engine::Current().clock();
    state.wait = RoutineState::Wait::Seconds;
    // Inside a fixed step the wait counts from fixedTime, otherwise from the frame's time: 0.5 s
    // asked for at 2.0 gives until = 2.5.
    state.until = (clock.inFixedStep ? clock.fixedTime : clock.time) + seconds;
    state.frame = clock.frameCount;
}

void SuspendForFrame(RoutineState& state, RoutineState::Wait wait) {
    state.wait = wait;
    state.frame = Engine::Current().clock().frameCount;
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    if (state) state->failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError("Routine stopped by an exception: ", e.what());
    } catch (...) {
        Debug::LogError("Routine stopped by an exception");
    }
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Invoke(Behaviour& owner, const MethodInfo& method, float seconds, float repeatRate) {
    invokes_.push_back(
        {&owner, &method, clock_.time + std::max(0.0f, seconds), repeatRate, nextInvokeSequence_++, false});
}

void Scheduler::CancelInvoke(const Behaviour& owner, Name method) {
    for (auto& entry : invokes_) {
        // Only marked: RunInvokes may be walking the list by index, and erasing would shift the
        // entries it has yet to call.
        if (entry.owner == &owner && (method.empty() || entry.method->id == method)) entry.finished = true;
    }
}

bool Scheduler::IsInvoking(const Behaviour& owner, Name method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.finished && e.owner == &owner && (method.empty() || e.method->id == method);
    });
}

void Scheduler::RunInvokes() {
    Scratch<std::size_t> borrowed;
    std::vector<std::size_t>& due = *borrowed;
    // Indices rather than pointers, since a called method may append and so move the entries.
    // Calls added during the pass are not in due and wait for the next one.
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        if (!invokes_[i].finished && clock_.time + kTimeSlack >= invokes_[i].due) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        const auto& ea = invokes_[a];
        const auto& eb = invokes_[b];
        return ea.due != eb.due ? ea.due < eb.due : ea.sequence < eb.sequence;
    });
    for (std::size_t index : due) {
        InvokeEntry& entry = invokes_[index];
        if (entry.finished) continue;  // cancelled by an earlier call this frame
        if (entry.repeatRate > 0.0f) {
            // Counted from the old due time, not from now, so a repeat does not drift. It runs
            // once per pass: due at 1.0 with rate 0.5 and the clock at 2.1, it runs now and is
            // next due at 1.5, which the following pass picks up.
            entry.due += entry.repeatRate;
        } else {
            // Marked before the call, so IsInvoking is already false inside the method and the
            // method may schedule itself again.
            entry.finished = true;
        }
        Behaviour* owner = entry.owner;
        const MethodInfo* method = entry.method;
        method->Call(static_cast<Component*>(owner), {});  // may append to invokes_: entry is not used past here
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.finished; });
}

RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    std::unique_ptr<RoutineEntry> entry;
    if (spareRoutines_.empty()) {
        entry = std::make_unique<RoutineEntry>();
    } else {
        entry = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
        *entry = RoutineEntry();
    }
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->root = routine.Release();
    // The promise keeps a pointer into the entry, which is why entries are heap-allocated and stay
    // put when routines_ grows.
    entry->root.promise().state = &entry->state;
    entry->state.leaf = entry->root;
    RoutineEntry& ref = *entry;
    routines_.push_back(std::move(entry));
    const RoutineHandle handle{ref.id};
    // Runs the routine up to its first suspension before returning, so the handle may already
    // belong to a finished one.
    Resume(ref);
    return handle;
}

void Scheduler::Resume(RoutineEntry& entry) {
    entry.running = true;
    entry.state.wait = RoutineState::Wait::None;
    ++routineDepth_;
    entry.state.leaf.resume();
    --routineDepth_;
    entry.running = false;
    if (entry.stopRequested || entry.state.failed || entry.state.wait == RoutineState::Wait::Done) Finish(entry);
}

void Scheduler::Finish(RoutineEntry& entry) {
    if (entry.running) {
        entry.stopRequested = true;  // destroyed once it suspends
        return;
    }
    // Cleared before destroying: a local's destructor in the frame may stop routines again.
    if (auto root = std::exchange(entry.root, {})) root.destroy();  // frees awaited child routines with it
    entry.owner = nullptr;
    entry.state.wait = RoutineState::Wait::Done;
}

void Scheduler::Stop(const Behaviour& owner, RoutineHandle routine) {
    for (auto& entry : routines_) {
        if (entry->id == routine.id && entry->owner == &owner) Finish(*entry);
    }
}

void Scheduler::StopAll(const Behaviour& owner) {
    for (auto& entry : routines_) {
        if (entry->owner == &owner) Finish(*entry);
    }
}

bool Scheduler::IsRunning(RoutineHandle routine) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const auto& e) { return e->id == routine.id && e->root && !e->stopRequested; });
}

std::size_t Scheduler::InvokeCount() const {
    return static_cast<std::size_t>(
        std::count_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return !e.finished; }));
}

std::size_t Scheduler::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return e->root && !e->stopRequested; }));
}

void Scheduler::RemoveOwner(const Behaviour& owner) {
    for (auto& entry : invokes_) {
        if (entry.owner == &owner) entry.finished = true;
    }
    StopAll(owner);
}

void Scheduler::Clear() {
    invokes_.clear();
    for (auto& entry : routines_) Finish(*entry);
    CompactRoutines();
}

bool Scheduler::Ready(const RoutineEntry& entry) const {
    if (!entry.root || entry.running || entry.stopRequested) return false;
    const RoutineState& s = entry.state;
    if (s.frame >= clock_.frameCount) return false;  // never again in the frame it suspended
    switch (s.wait) {
        case RoutineState::Wait::Seconds:
            return clock_.time + kTimeSlack >= s.until;
        case RoutineState::Wait::NextFrame:
            return true;
        case RoutineState::Wait::Until:
            return !s.predicate || s.predicate();
        default:
            // None, Done and EndOfFrame are not for this pass; RunEndOfFrame looks for the last
            // itself.
            return false;
    }
}

void Scheduler::RunRoutines() {
    // The size is read anew each time, so routines started by a resumed one are visited too, but
    // Ready turns them down because they suspended in this frame.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& entry = *routines_[i];
        if (Ready(entry)) Resume(entry);
    }
    CompactRoutines();
}

void Scheduler::RunEndOfFrame() {
    // Collected first, so a routine that waits for the end of frame again is not resumed a second
    // time in this pass. No frame test is made: one that began waiting earlier in this frame is
    // due now.
    Scratch<RoutineEntry*> waiting;
    for (auto& entry : routines_) {
        if (entry->root && !entry->running && !entry->stopRequested &&
            entry->state.wait == RoutineState::Wait::EndOfFrame) {
            waiting->push_back(entry.get());
        }
    }
    for (RoutineEntry* entry : *waiting) {
        // Tested again, because a routine resumed before it may have stopped it.
        if (entry->root && !entry->stopRequested && entry->state.wait == RoutineState::Wait::EndOfFrame) Resume(*entry);
    }
    CompactRoutines();
}

void Scheduler::CompactRoutines() {
    // Entries further up the call stack are still referenced while a routine runs.
    if (routineDepth_ > 0) return;
    std::size_t write = 0;
    for (std::size_t read = 0; read < routines_.size(); ++read) {
        if (!routines_[read]->root && !routines_[read]->running) {
            spareRoutines_.push_back(std::move(routines_[read]));
        } else {
            // Keeps the start order: [a, ended, c] becomes [a, c], with the ended entry moved to
            // the spares.
            routines_[write++] = std::move(routines_[read]);
        }
    }
    routines_.resize(write);
}

}  // namespace engine

#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for; shared by a routine and the routines it awaits.
struct RoutineState {
    enum class Wait { None, Seconds, NextFrame, EndOfFrame, Until, Done };
    Wait wait = Wait::None;
    double until = 0.0;           // scaled time, for Seconds
    std::int64_t frame = 0;       // frame in which it suspended
    std::function<bool()> predicate;
    std::coroutine_handle<> leaf;  // innermost routine, the one to resume
    bool failed = false;           // threw: the whole routine ends
};

// A routine: a C++20 coroutine the engine resumes once per frame at most.
//   Routine Menu::ButtonForward() { co_await Wait(0.4f); ... }
// Awaiting another Routine runs it to completion first.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation && !(p.state && p.state->failed)) {
                    p.state->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->wait = RoutineState::Wait::Done;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await child: runs child inside the caller's routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        promise_type& child = handle_.promise();
        child.state = parent.promise().state;
        child.continuation = parent;
        child.state->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies a started routine, for StopRoutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
void SuspendForSeconds(RoutineState& state, float seconds);
void SuspendForFrame(RoutineState& state, RoutineState::Wait wait);
}  // namespace detail

// Awaitables. A wait ends on the first frame after its time has passed; never in the frame it began.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendForSeconds(*h.promise().state, seconds); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendForFrame(*h.promise().state, RoutineState::Wait::NextFrame);
    }
    void await_resume() const noexcept {}
};

// Resumes after this frame's GUI has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendForFrame(*h.promise().state, RoutineState::Wait::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Checked once per frame, after Update.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) {
        RoutineState& state = *h.promise().state;
        detail::SuspendForFrame(state, RoutineState::Wait::Until);
        state.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine

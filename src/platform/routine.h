// Timed sequences as C++20 coroutines.
//
//   Routine Glide(Vec3 des) {
//       while (...) { ...; co_await nextFrame(); }
//       co_await waitSeconds(0.2f);      // game time: stands still at time scale 0
//       co_await waitRealSeconds(1.0f);  // real time: runs on at time scale 0
//   }
//   Routine Slide() {
//       while (...) { ...; co_await nextPhysicsStep(); }  // in step with physics
//       co_await waitStepSeconds(0.5f);  // game time counted in physics steps
//   }
//   startRoutine(Glide(des));
//
// A routine's first step runs inside the call that creates it, before
// startRoutine() returns. Started routines belong to their component's object
// and end (their frames are destroyed, not resumed) when it is destroyed or
// deactivated or its scene unloads; so code after a co_await may assume its
// component is still alive, but not that other objects are. The engine
// resumes waiting routines once per frame, after the per-frame callbacks;
// routines waiting on physics steps resume inside each step instead, before
// the step callbacks and the world's step, so what they do depends on the
// steps alone and never on how the frames fall between them.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/coroutine.h"

namespace zubo {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Condition, Operation, NextStep, StepSeconds };

// An operation a device service finishes later (an ad load, a review flow).
struct AsyncOperation {
    bool done = false;
    bool succeeded = false;
};
using AsyncHandle = std::shared_ptr<AsyncOperation>;

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // game or real time at which the wait ends
    std::function<bool()> condition;  // for Condition
    AsyncHandle operation;            // for Operation
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// Identifies a started routine, for stopRoutine(); 0 is none.
using RoutineId = uint64_t;

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
double gameTimeNow();
double realTimeNow();
double stepTimeNow();
}  // namespace detail

// Resumes in the next frame's routine step.
inline detail::WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0, {}, {}}}; }
// Resumes in the first frame at which `seconds` of game (scaled) time have passed.
inline detail::WaitAwaiter waitSeconds(float seconds) {
    return {{WaitKind::GameSeconds, detail::gameTimeNow() + double(seconds), {}, {}}};
}
// Resumes in the first frame at which `seconds` of real time have passed.
inline detail::WaitAwaiter waitRealSeconds(float seconds) {
    return {{WaitKind::RealSeconds, detail::realTimeNow() + double(seconds), {}, {}}};
}
// Resumes in the next physics step, before its callbacks. Physics steps run
// on game time, so this stands still at time scale 0.
inline detail::WaitAwaiter nextPhysicsStep() { return {{WaitKind::NextStep, 0, {}, {}}}; }
// Resumes in the first physics step by which `seconds` of game time, counted
// in whole steps from the last one, have passed.
inline detail::WaitAwaiter waitStepSeconds(float seconds) {
    return {{WaitKind::StepSeconds, detail::stepTimeNow() + double(seconds), {}, {}}};
}
// Resumes in the first routine step (from the next frame on) at which `condition` holds.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {{WaitKind::Condition, 0, std::move(condition), {}}};
}
// Resumes in the first routine step after the operation is done.
inline detail::WaitAwaiter waitFor(AsyncHandle operation) {
    return {{WaitKind::Operation, 0, {}, std::move(operation)}};
}

}  // namespace zubo

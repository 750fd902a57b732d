#pragma once
// Stepwise routines: C++20 coroutines that wait for frames, scaled or unscaled seconds,
// conditions or other routines between steps.
//
//   Routine Fade(float s) { co_await WaitSeconds(s); ... }
//   RoutineHandle h = component->StartRoutine(Fade(1));
//
// Lifetime rules: a routine is owned by the component that started it and is stopped when that
// component is destroyed or its object deactivated. Stopping destroys the coroutine frame at
// once (destructors of its locals run) and it is never resumed again; a routine that stops
// itself is torn down as soon as it suspends. Handles are weak: a handle of a finished routine
// is safe to use and does nothing.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Component;
class RoutineScheduler;
struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() { Handle h = handle; handle = {}; return h; }
    bool Valid() const { return bool(handle); }

private:
    Handle handle;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frames, ScaledSeconds, UnscaledSeconds, Condition, Routine };
    Kind kind = Kind::None;
    long long untilFrame = 0;
    double untilTime = 0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> child;
};

struct Routine::promise_type {
    RoutineState* state = nullptr;  // set by the scheduler before the first step
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// A weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    const std::weak_ptr<RoutineState>& State() const { return state; }
    bool operator==(const RoutineHandle& o) const { return !state.owner_before(o.state) && !o.state.owner_before(state); }

private:
    std::weak_ptr<RoutineState> state;
};

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;            // null for routines that belong to no component
    std::shared_ptr<bool> ownerAlive;      // the owner's life token
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait;
    bool running = false;       // on the stack right now
    bool stopRequested = false; // stopped while running; torn down when it suspends
    bool finished = false;      // completed or stopped
    std::string name;
};

// Awaitables. Each sets the wait of the routine that awaits it.
struct WaitFrames {
    int frames = 1;
    explicit WaitFrames(int n = 1) : frames(n < 1 ? 1 : n) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Scaled game time, as frames advance it (stops while the time scale is 0).
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Unscaled time: ignores the time scale.
struct WaitSecondsRealtime {
    float seconds;
    explicit WaitSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Checked once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c)
        : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

// `co_await handle` waits until that routine has finished or was stopped.
struct RoutineAwaiter {
    RoutineHandle child;
    bool await_ready() const noexcept { return !child.IsRunning(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineHandle h) { return {std::move(h)}; }

// `co_await SubRoutine()` starts the sub-routine under the same owner and waits for it.
struct NestedRoutineAwaiter {
    Routine routine;
    RoutineHandle child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline NestedRoutineAwaiter operator co_await(Routine&& r) { return {std::move(r), {}}; }

// Runs routines once per frame, in start order; tolerates routines being started and stopped
// while it iterates.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Routine routine, Component* owner = nullptr, std::string name = {});
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(Component* owner);
    void StopAll();
    // Resumes every routine whose wait is over. Called once per frame by the engine.
    void Step(long long frame, double time, double unscaledTime);
    size_t RunningCount() const;

    // The frame and times the routines see; kept current by the engine.
    long long frame = 0;
    double time = 0;
    double unscaledTime = 0;

private:
    friend struct WaitFrames;
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    bool Due(const RoutineState& state) const;

    std::vector<std::shared_ptr<RoutineState>> routines;
    int stepping = 0;
};

}  // namespace Platform

/*
 * Drives coroutines in steps from one scheduler list. Start takes the coroutine over, appends its
 * state and runs it to its first wait; a co_await then records in that state what to wait for.
 * Each Step sets the clocks, asks Due about every unfinished entry it visits and resumes those
 * that are ready. All endings pass through Finish, which destroys the frame. The list holds the
 * shared states while handles hold weak ones, so a handle simply reports not running once its
 * state is gone.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace Platform {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started still owns its frame.
    if (handle) handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // After this returns, the coroutine reaches its final suspend point, so Resume sees it as done
    // and finishes it; the exception never travels into Step.
    std::string where = state && !state->name.empty() ? "routine " + state->name : "routine";
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(e, where);
    } catch (...) {
        Log::Exception("unknown exception", where);
    }
}

bool RoutineHandle::IsRunning() const {
    auto s = state.lock();
    return s && !s->finished;
}

void RoutineHandle::Stop() {
    if (auto s = state.lock()) {
        if (s->scheduler) s->scheduler->Stop(s);
    }
}

static RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }

void WaitFrames::await_suspend(Routine::Handle h) {
    RoutineState& s = StateOf(h);
    s.wait = {};
    s.wait.kind = RoutineWait::Kind::Frames;
    // One frame waited in frame 10 gives 11, so Due holds from frame 11 on.
    s.wait.untilFrame = s.scheduler->frame + frames;
}

void WaitSeconds::await_suspend(Routine::Handle h) {
    RoutineState& s = StateOf(h);
    s.wait = {};
    s.wait.kind = RoutineWait::Kind::ScaledSeconds;
    s.wait.untilTime = s.scheduler->time + seconds;
    s.wait.untilFrame = s.scheduler->frame + 1;  // never resumes within the frame it waited in
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) {
    RoutineState& s = StateOf(h);
    s.wait = {};
    s.wait.kind = RoutineWait::Kind::UnscaledSeconds;
    s.wait.untilTime = s.scheduler->unscaledTime + seconds;
    s.wait.untilFrame = s.scheduler->frame + 1;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineState& s = StateOf(h);
    s.wait = {};
    s.wait.kind = RoutineWait::Kind::Condition;
    s.wait.condition = std::move(condition);
    s.wait.untilFrame = s.scheduler->frame + 1;
}

void RoutineAwaiter::await_suspend(Routine::Handle h) {
    RoutineState& s = StateOf(h);
    s.wait = {};
    s.wait.kind = RoutineWait::Kind::Routine;
    // No frame limit is set: a child earlier in the list that ends during a Step frees this
    // routine in the same pass, a later one only in the next.
    s.wait.child = child.State();
}

bool NestedRoutineAwaiter::await_suspend(Routine::Handle h) {
    RoutineState& s = StateOf(h);
    // Runs the child's first step right here, while the parent still counts as running. A parent
    // named "Fade" gives "Fade/sub".
    child = s.scheduler->Start(std::move(routine), s.owner, s.name.empty() ? "" : s.name + "/sub");
    // Stopped (or its owner gone) during the sub-routine's first step: stay suspended, so the
    // scheduler tears it down without running another line of it.
    if (s.stopRequested || s.finished) return true;
    if (!child.IsRunning()) return false;  // finished in its first step: carry on at once
    s.wait = {};
    s.wait.kind = RoutineWait::Kind::Routine;
    s.wait.child = child.State();
    return true;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::string name) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    // The coroutine reaches its state through this raw pointer, so it must be set before the first
    // resume.
    state->handle.promise().state = state.get();
    state->owner = owner;
    if (owner) {
        state->ownerAlive = owner->LifeToken();
        owner->hasRoutines = true;
    }
    state->scheduler = this;
    state->name = std::move(name);
    // Listed before its first step, so StopAllOf and StopAll can already find it during that step.
    routines.push_back(state);
    // The first step runs at once, up to the first wait.
    Resume(state);
    return RoutineHandle(state);
}

// The flag is set and the handle cleared before destroy(), because destructors of the routine's
// locals may call back into the scheduler; a second Stop then returns at once.
void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    state.wait = {};
    if (state.handle) {
        auto h = state.handle;
        state.handle = {};
        h.destroy();
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    // A frame cannot be destroyed while it is executing, so this only leaves a mark for Resume to
    // act on.
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    Finish(*state);
    // During a Step pass finished entries stay in place, since erasing would shift the indices it
    // walks by; Step removes them at its end.
    if (stepping == 0) std::erase_if(routines, [](auto& r) { return r->finished; });
}

void RoutineScheduler::StopAllOf(Component* owner) {
    if (!owner || !owner->hasRoutines) return;
    // Copy: destructors of stopped routines may start or stop others.
    auto snapshot = routines;
    for (auto& r : snapshot) {
        if (r->owner == owner && !r->finished) Stop(r);
    }
}

void RoutineScheduler::StopAll() {
    auto snapshot = routines;
    for (auto& r : snapshot) Stop(r);  // a running one is only marked; it ends when it suspends
    std::erase_if(routines, [](auto& r) { return r->finished; });
}

bool RoutineScheduler::Due(const RoutineState& s) const {
    switch (s.wait.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::Frames: return frame >= s.wait.untilFrame;
        // The small tolerance absorbs rounding: waiting 0.5 from time 2.0 is over at 2.499999.
        case RoutineWait::Kind::ScaledSeconds: return frame >= s.wait.untilFrame && time + 1e-6 >= s.wait.untilTime;
        case RoutineWait::Kind::UnscaledSeconds:
            return frame >= s.wait.untilFrame && unscaledTime + 1e-6 >= s.wait.untilTime;
        case RoutineWait::Kind::Condition: {
            if (frame < s.wait.untilFrame) return false;
            try {
                return !s.wait.condition || s.wait.condition();
            } catch (const std::exception& e) {
                Log::Exception(e, "routine wait condition");
                // A condition that throws counts as met, so the routine moves on instead of
                // logging the same error each frame.
                return true;
            }
        }
        case RoutineWait::Kind::Routine: {
            auto child = s.wait.child.lock();
            return !child || child->finished;
        }
    }
    return true;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->running || !state->handle) return;
    // Never resume into a dead owner, nor into one that is marked for destruction.
    if (state->owner && (!(state->ownerAlive && *state->ownerAlive) || state->owner->IsDestroyed())) {
        Finish(*state);
        return;
    }
    state->running = true;
    // Cleared before resuming, because the next co_await writes the new wait during resume().
    state->wait = {};
    state->handle.resume();
    state->running = false;
    if (state->stopRequested || state->handle.done()) Finish(*state);
}

void RoutineScheduler::Step(long long f, double t, double ut) {
    // Clocks come first, as routines resumed below compute their next wait from them.
    frame = f;
    time = t;
    unscaledTime = ut;
    ++stepping;
    size_t count = routines.size();  // routines started during this pass wait for the next
    for (size_t i = 0; i < count && i < routines.size(); ++i) {
        // A copy, not a reference: a resumed routine may start others and make the vector
        // reallocate.
        auto state = routines[i];
        if (state->finished || state->running) continue;
        if (Due(*state)) Resume(state);
    }
    if (--stepping == 0) std::erase_if(routines, [](auto& r) { return r->finished; });
}

size_t RoutineScheduler::RunningCount() const {
    return std::count_if(routines.begin(), routines.end(), [](auto& r) { return !r->finished; });
}

}  // namespace Platform

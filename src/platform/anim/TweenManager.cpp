/*
 * Steps the live tweens on engine frames and runs their callbacks, logging what they throw. Ended
 * tweens are only flagged as finished; Sweep erases them when no Update is walking the list, so
 * callbacks may add or kill tweens freely. The manager is bound to one engine and is made anew by
 * Get when that engine changes.
 */
#include "platform/anim/TweenManager.h"

#include <cmath>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

namespace Platform {

namespace {

// Callbacks are game code: what they throw is logged, and the frame goes on.
void Call(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e, what);
    } catch (...) {
        Log::Exception("unknown exception", what);
    }
}

void Apply(TweenData& t, float progress) {
    if (!t.apply) return;
    try {
        // A setter that throws does not end the tween; its time keeps running.
        t.apply(t.Eased(progress));
    } catch (const std::exception& e) {
        Log::Exception(e, "tween");
    } catch (...) {
        Log::Exception("unknown exception", "tween");
    }
}

// Progress at the end of the current loop: yoyo loops that run backwards end at the start.
float EndProgress(const TweenData& t) {
    // Loops count from 0, so odd ones run backwards: the second of two yoyo loops has loopsDone 1
    // and ends at 0.
    bool backwards = t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1;
    return backwards ? 0.0f : 1.0f;
}

std::unique_ptr<TweenManager>& Holder() {
    static std::unique_ptr<TweenManager> manager;
    return manager;
}

}  // namespace

// Tweens of one run never step in the next.
QM_SERVICE_RESET("tweens", [] { Holder().reset(); });

TweenManager::TweenManager(Engine& e) : engine(&e) { frameHook = e.AddSystem(this); }

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() {
    auto& m = Holder();
    Engine& current = Engine::Get();
    if (!m || !m->frameHook.Connected() || m->engine != &current) {
        // Destroys the old manager and its tweens before the new one registers with the engine.
        m.reset();
        m = std::make_unique<TweenManager>(current);
    }
    return *m;
}

Tween TweenManager::Add(std::shared_ptr<TweenData> tween) {
    // Made first, because the move below empties the pointer.
    Tween handle(tween);
    tweens.push_back(std::move(tween));
    return handle;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& t : tweens) n += t->finished ? 0 : 1;
    return n;
}

void TweenManager::Update() {
    stepping = true;
    const TimeState& time = engine->Time();
    size_t count = tweens.size();  // tweens made by callbacks start next frame
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenData> t = tweens[i];  // the vector may grow meanwhile
        if (t->finished) continue;
        if (!t->TargetAlive()) {
            t->finished = true;
            continue;
        }
        Step(*t, static_cast<float>(t->unscaled ? time.unscaledDeltaTime : time.deltaTime));
    }
    stepping = false;
    Sweep();
}

void TweenManager::Step(TweenData& t, float dt) {
    if (t.delay > 0) {
        // Frame time left over after the delay goes into the tween: a 0.1 s delay in a 0.25 s
        // frame leaves 0.15 s.
        float used = std::min(dt, t.delay);
        t.delay -= used;
        dt -= used;
        if (t.delay > 0) return;
    }
    if (!t.started) {
        t.started = true;
        Call(t.begin, "tween start");
        // The getter is game code and may have killed the tween or destroyed its target.
        if (t.finished || !t.TargetAlive()) return;
    }
    t.elapsed += dt;
    bool done = false;
    // Handled apart to avoid dividing by zero. Jumping to the last loop makes a yoyo tween land on
    // the correct side.
    if (t.duration <= 0) {
        done = true;
        if (t.loops > 0) t.loopsDone = t.loops - 1;
    } else if (t.elapsed >= t.duration) {
        // Whole loops passed in this step (a long frame may pass several).
        double whole = std::floor(double(t.elapsed) / t.duration);
        // With duration 1 and elapsed 2.5, two loops have passed. Out of 5 loops, loopsDone
        // becomes 2 and elapsed 0.5; out of 2, the tween is done with loopsDone 1.
        if (t.loops >= 0 && t.loopsDone + whole >= t.loops) {
            done = true;
            t.loopsDone = std::max(t.loops - 1, 0);
            t.elapsed = t.duration;
        } else {
            // The cap keeps the count of an endless tween from overflowing int.
            t.loopsDone = static_cast<int>(std::min<double>(t.loopsDone + whole, 1 << 30));
            t.elapsed = std::fmod(t.elapsed, t.duration);
        }
    }
    float progress = done ? EndProgress(t) : t.elapsed / t.duration;
    if (!done && t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1) progress = 1 - progress;
    Apply(t, progress);
    Call(t.onUpdate, "tween OnUpdate");
    // The setter or OnUpdate may have killed the tween, and OnComplete must not run a second time.
    if (done && !t.finished) {
        t.finished = true;
        Call(t.onComplete, "tween OnComplete");
    }
}

void TweenManager::Kill(TweenData& t, bool complete) {
    if (t.finished) return;
    // Flagged before the callbacks, so a Kill from inside them returns at once.
    t.finished = true;
    if (complete && t.TargetAlive()) {
        if (!t.started) {
            t.started = true;
            Call(t.begin, "tween start");
        }
        // Ends the current loop, not the last one, so a backwards yoyo loop lands on the start
        // value.
        Apply(t, EndProgress(t));
        Call(t.onComplete, "tween OnComplete");
    }
    // Update walks the list by index, so erasing during a step is left to its own sweep.
    if (!stepping) Sweep();
}

int TweenManager::KillTarget(const EngineObject* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Copied: OnComplete callbacks may add or kill tweens.
    for (auto t : std::vector<std::shared_ptr<TweenData>>(tweens)) {
        if (t->finished || t->target != target) continue;
        if (!t->TargetAlive()) {  // an old tween of a dead object that lived at this address
            t->finished = true;
            continue;
        }
        Kill(*t, complete);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    // Each Kill may sweep the list, hence the copy; tweens added by callbacks are not in it and
    // survive.
    for (auto t : std::vector<std::shared_ptr<TweenData>>(tweens)) {
        if (t->finished) continue;
        Kill(*t, complete);
        ++n;
    }
    return n;
}

void TweenManager::Sweep() {
    std::erase_if(tweens, [](const std::shared_ptr<TweenData>& t) { return t->finished; });
}

}  // namespace Platform

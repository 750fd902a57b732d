/*
 * Runs a controller's layers as state machines over one object tree. Each Step takes the layers in
 * order: it poses the current clip, advances the layer's time, fires the events passed on the way
 * and then takes at most one transition. Parameters set by callers feed the transition conditions,
 * and a taken transition uses up its triggers. Runtime layers share their indices with the
 * controller's layers. Event handlers may change state or destroy the animator, so Step and
 * FireEvents hold a reference to it and test that before going on.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Platform {

QM_REGISTER_COMPONENT(Animator);

void Animator::Describe(FieldVisitor& f) {
    f("controller", controller);
    f("speed", speed);
    f("unscaledTime", unscaledTime);
    f("keepStateOnDisable", keepStateOnDisable);
}

void Animator::OnEnable() {
    // State survives a disable only when keepStateOnDisable is set and the controller is still the
    // one it was initialised for.
    if (initialisedFor != IdOf(controller) || !keepStateOnDisable) Reset();
}

void Animator::Update() {
    EnsureInitialised();
    // This speed multiplies the state's own in Step: a 0.1 s frame at speed 2 in a state of speed
    // 0.5 advances its time by 0.1.
    Step((unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * speed);
}

// Returns parameters to the controller's defaults, discarding values set by callers and pending
// triggers, and puts each layer in its default state.
void Animator::Reset() {
    initialisedFor = IdOf(controller);
    parameters.clear();
    layers.clear();
    if (!controller) return;
    for (auto& p : controller->parameters) parameters[p.name] = {p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    layers.resize(controller->layers.size());
    for (size_t i = 0; i < controller->layers.size(); ++i) {
        const AnimatorLayer& l = controller->layers[i];
        // Without a named default the first state is used. A layer with no states gets -1, for
        // which State returns null and Step skips the layer.
        int s = l.defaultState.empty() ? (l.states.empty() ? -1 : 0) : l.FindState(l.defaultState);
        Enter(static_cast<int>(i), s, 0);
    }
}

const AnimatorState* Animator::State(int layer) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    int s = layers[layer].state;
    const auto& states = controller->layers[layer].states;
    return s >= 0 && s < static_cast<int>(states.size()) ? &states[s] : nullptr;
}

void Animator::Enter(int layer, int state, float time) {
    LayerState& ls = layers[layer];
    ls.state = state;
    ls.time = time;
    // Marks the start as not yet played, so the next step includes an event at exactly the entry
    // time.
    ls.fresh = true;
    // Show the new state's first pose at once; its events fire with the next step.
    if (const AnimatorState* s = State(layer); s && s->clip) {
        float len = s->clip->length;
        s->clip->Apply(Object(), s->clip->loop && len > 0 ? std::fmod(time, len) : std::min(time, len));
    }
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    EnsureInitialised();
    if (!controller || layer < 0 || layer >= static_cast<int>(layers.size())) {
        Log::Warning("Animator on \"" + Name() + "\": no layer " + std::to_string(layer) + " to play \"" + state + "\"");
        return;
    }
    int s = controller->layers[layer].FindState(state);
    if (s < 0) {
        Log::Warning("Animator on \"" + Name() + "\": state \"" + state + "\" could not be found");
        return;
    }
    const AnimatorState& st = controller->layers[layer].states[s];
    float len = st.clip ? st.clip->length : 0;
    float time = 0;
    // A negative normalizedTime means no position was asked for: a state already playing keeps its
    // time, another starts at 0. Otherwise it is a fraction of the clip, so 0.5 of a 2 s clip
    // starts at 1 s.
    if (normalizedTime >= 0) time = normalizedTime * len;
    else if (layers[layer].state == s) time = layers[layer].time;
    Enter(layer, s, time);
}

std::string Animator::CurrentStateName(int layer) const {
    const AnimatorState* s = State(layer);
    return s ? controller->layers[layer].name + "." + s->name : std::string();
}

bool Animator::IsInState(const std::string& state, int layer) const {
    const AnimatorState* s = State(layer);
    if (!s) return false;
    // State has already ruled out a negative index, so an unknown name cannot match.
    return controller->layers[layer].FindState(state) == layers[layer].state;
}

float Animator::CurrentNormalizedTime(int layer) const {
    const AnimatorState* s = State(layer);
    if (!s) return 0;
    float len = s->clip ? s->clip->length : 0;
    // Looping time is not wrapped, so 2.5 s into a 1 s clip gives 2.5. A state without a clip, or
    // with a zero-length one, counts as finished at 1.
    return len > 0 ? layers[layer].time / len : 1;
}

// Sends the events in the window after from, up to and including to, so consecutive steps do not
// repeat one: an event at 0.5 fires in the step 0.4 to 0.5 and not in 0.5 to 0.6. inclusiveStart
// adds the start itself for a state just entered. Time running backwards fires nothing.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart) {
    if (clip.events.empty() || to < from) return;
    float len = clip.length;
    Ref<Animator> self(this);
    auto fireWindow = [&](float a, float b, bool inclusive) {
        for (const ClipEvent& e : clip.events) {
            // The previous handler may have destroyed this animator.
            if (!self) return;
            bool inside = (inclusive ? e.time >= a - 1e-6f : e.time > a + 1e-6f) && e.time <= b + 1e-6f;
            if (inside) TypeRegistry::SendMessage(Object(), e.function);
        }
    };
    if (!clip.loop || len <= 0) {
        // Both ends are limited to the clip's length, so once the end has been passed the window
        // is empty and the last events do not fire again.
        float a = std::min(from, std::max(len, 0.0f)), b = std::min(to, std::max(len, 0.0f));
        if (b > a || inclusiveStart) fireWindow(a, b, inclusiveStart);
        return;
    }
    long long c0 = static_cast<long long>(std::floor(from / len));
    long long c1 = static_cast<long long>(std::floor(to / len));
    // Splits the span into one window per cycle. For a 1 s clip going from 0.9 to 2.2 these are
    // 0.9 to 1, 0 to 1 and 0 to 0.2; later cycles include their start so that events at 0 fire on
    // each wrap. At most 100 cycles are handled, which bounds the work of a huge step.
    for (long long k = c0; k <= c1 && k - c0 < 100 && self; ++k) {
        float a = std::max(from - k * len, 0.0f), b = std::min(to - k * len, len);
        bool inclusive = (k == c0) ? inclusiveStart : true;
        if (b > a || inclusive) fireWindow(a, b, inclusive);
    }
}

void Animator::Step(float dt) {
    EnsureInitialised();
    if (!controller) return;
    Ref<Animator> self(this);
    for (size_t i = 0; i < layers.size() && self; ++i) {
        const AnimatorState* st = State(static_cast<int>(i));
        if (!st) continue;
        LayerState& ls = layers[i];
        float from = ls.time;
        float to = from + dt * st->speed;
        if (const AnimationClip* clip = st->clip) {
            float len = clip->length;
            float t = clip->loop && len > 0 ? std::fmod(to, len) : std::min(to, std::max(len, 0.0f));
            clip->Apply(Object(), t);
            // The flag and the new time are settled before the events fire. A handler may call
            // Play, and writing them afterwards would overwrite the state it entered.
            bool fresh = ls.fresh;
            ls.time = to;
            ls.fresh = false;
            FireEvents(*clip, from, to, fresh);
            if (!self) return;
        } else {
            ls.time = to;
            ls.fresh = false;
        }
        // Events may have changed state; read it again before the transitions.
        st = State(static_cast<int>(i));
        if (!st) continue;
        float normalized = CurrentNormalizedTime(static_cast<int>(i));
        const AnimatorLayer& layer = controller->layers[i];
        auto tryTransition = [&](const StateTransition& t, bool fromAnyState) {
            int target = layer.FindState(t.to);
            // An any-state transition into the current state is refused, as it would restart that
            // state on each step while its conditions hold. A state's own transitions may lead
            // back to itself.
            if (target < 0 || (fromAnyState && target == layers[i].state)) return false;
            // Exit time is a fraction of the clip: 0.75 on a 2 s clip opens the transition from
            // 1.5 s on. The small margin absorbs rounding.
            if (t.hasExitTime && normalized + 1e-5f < t.exitTime) return false;
            if (!ConditionsHold(t)) return false;
            // Triggers are spent only once the transition is certain, so a refused one leaves them
            // set for a later step.
            Consume(t);
            Enter(static_cast<int>(i), target, 0);
            return true;
        };
        bool moved = false;
        // Any-state transitions go first, and the state's own are tried only if none was taken.
        // List order decides between several that are ready.
        for (auto& t : layer.anyStateTransitions)
            if ((moved = tryTransition(t, true))) break;
        if (!moved)
            for (auto& t : st->transitions)
                if (tryTransition(t, false)) break;
    }
}

bool Animator::ConditionsHold(const StateTransition& t) const {
    // All conditions must hold, so an empty list passes and leaves the exit time as the only gate.
    // An unknown parameter fails the transition.
    for (const TransitionCondition& c : t.conditions) {
        auto it = parameters.find(c.parameter);
        if (it == parameters.end()) return false;
        const Parameter& p = it->second;
        // Numeric modes work on one float, with bools and triggers counting as 1 or 0.
        float value = p.type == AnimatorParameterType::Float ? p.f : p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : (p.b ? 1.0f : 0.0f);
        switch (c.mode) {
            case ConditionMode::If: if (!p.b) return false; break;
            case ConditionMode::IfNot: if (p.b) return false; break;
            case ConditionMode::Greater: if (!(value > c.threshold)) return false; break;
            case ConditionMode::Less: if (!(value < c.threshold)) return false; break;
            case ConditionMode::Equals: if (value != c.threshold) return false; break;
            case ConditionMode::NotEqual: if (value == c.threshold) return false; break;
        }
    }
    return true;
}

void Animator::Consume(const StateTransition& t) {
    for (const TransitionCondition& c : t.conditions) {
        auto it = parameters.find(c.parameter);
        // Only triggers are cleared; a bool used as a condition keeps its value.
        if (it != parameters.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
    }
}

namespace {
// Also reached when the name exists with a different type from the one being set.
void Missing(const Animator& a, const std::string& name) {
    Log::Warning("Animator on \"" + a.Name() + "\": parameter \"" + name + "\" does not exist");
}
}  // namespace

void Animator::SetTrigger(const std::string& name) {
    EnsureInitialised();
    auto it = parameters.find(name);
    if (it == parameters.end() || it->second.type != AnimatorParameterType::Trigger) return Missing(*this, name);
    // Stays set until a transition consumes it or it is reset, so setting it twice before then
    // counts once.
    it->second.b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    auto it = parameters.find(name);
    // An unknown name is ignored without the warning that the setters give.
    if (it != parameters.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    EnsureInitialised();
    auto it = parameters.find(name);
    if (it == parameters.end() || it->second.type != AnimatorParameterType::Bool) return Missing(*this, name);
    it->second.b = value;
}
void Animator::SetFloat(const std::string& name, float value) {
    EnsureInitialised();
    auto it = parameters.find(name);
    if (it == parameters.end() || it->second.type != AnimatorParameterType::Float) return Missing(*this, name);
    it->second.f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    EnsureInitialised();
    auto it = parameters.find(name);
    if (it == parameters.end() || it->second.type != AnimatorParameterType::Int) return Missing(*this, name);
    it->second.i = value;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = parameters.find(name);
    // The type is not checked, so a pending trigger also reads as true.
    return it != parameters.end() && it->second.b;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = parameters.find(name);
    return it == parameters.end() ? 0 : it->second.f;
}
int Animator::GetInteger(const std::string& name) const {
    auto it = parameters.find(name);
    return it == parameters.end() ? 0 : it->second.i;
}
bool Animator::HasParameter(const std::string& name) const {
    // Looks at the controller's definitions, not the runtime values, so it does not depend on
    // initialisation.
    if (controller)
        for (auto& p : controller->parameters)
            if (p.name == name) return true;
    return false;
}
bool Animator::HasParameter(const std::string& name, AnimatorParameterType type) const {
    if (controller)
        for (auto& p : controller->parameters)
            if (p.name == name && p.type == type) return true;
    return false;
}

}  // namespace Platform

/*
 * Hands each document key of a controller, and of the layers, states, transitions and conditions
 * nested in it, to a FieldVisitor together with its field. The strings here are the names
 * documents use, so renaming one breaks existing documents. OnLoaded then checks the state names
 * that transitions and layers refer to, using FindState as the lookup.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"

namespace Platform {

QM_REGISTER_ASSET(AnimatorController);

void AnimatorParameter::Describe(FieldVisitor& f) {
    f.Required("name", name);
    f("type", type);
    f("defaultFloat", defaultFloat);
    f("defaultInt", defaultInt);
    f("defaultBool", defaultBool);
}

void TransitionCondition::Describe(FieldVisitor& f) {
    f.Required("parameter", parameter);
    f("mode", mode);
    f("threshold", threshold);
}

void StateTransition::Describe(FieldVisitor& f) {
    f.Required("to", to);
    f("hasExitTime", hasExitTime);
    f("exitTime", exitTime);
    f("conditions", conditions);
}

void AnimatorState::Describe(FieldVisitor& f) {
    f.Required("name", name);
    f("clip", clip);
    f("speed", speed);
    f("transitions", transitions);
}

void AnimatorLayer::Describe(FieldVisitor& f) {
    f("name", name);
    f("defaultState", defaultState);
    f("states", states);
    f("anyStateTransitions", anyStateTransitions);
}

// Strips this layer's own name and dot if present, then scans in order, so the first of two states
// with the same name wins. In "Base Layer", both "Base Layer.Idle" and "Idle" find Idle; another
// layer's prefix is not stripped.
int AnimatorLayer::FindState(const std::string& full) const {
    std::string n = full;
    if (n.size() > name.size() + 1 && n.compare(0, name.size(), name) == 0 && n[name.size()] == '.')
        n = n.substr(name.size() + 1);
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Describe(FieldVisitor& f) {
    f("parameters", parameters);
    f("layers", layers);
}

// Only logs: a transition or default state that names no state stays in the asset. An empty
// default state is not reported.
void AnimatorController::OnLoaded() {
    for (auto& layer : layers) {
        auto check = [&](const StateTransition& t) {
            if (layer.FindState(t.to) < 0)
                Log::Error("AnimatorController \"" + AssetName() + "\": transition to unknown state \"" + t.to + "\"");
        };
        for (auto& s : layer.states)
            for (auto& t : s.transitions) check(t);
        for (auto& t : layer.anyStateTransitions) check(t);
        if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0)
            Log::Error("AnimatorController \"" + AssetName() + "\": unknown default state \"" + layer.defaultState + "\"");
    }
}

}  // namespace Platform

#pragma once
// The state-machine animator: runs an AnimatorController on its object tree. Parameters are
// floats, ints, bools and triggers (a trigger stays set until a transition consumes it).
// States are named "Base Layer." + name (the plain name works too). Each frame the current
// state's clip advances by the frame time times the animator's and the state's speed, its
// curves are applied, the events it passed call their method on this object's components, and
// the first transition whose conditions (and exit time) hold moves to the next state.
#include <map>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetRef.h"
#include "platform/engine/Component.h"

namespace Platform {

class Animator : public Component {
public:
    QM_TYPE(Animator)
    // By name; reads as none once its pack is unloaded or the controller replaced.
    AssetRef<AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;
    // When false (the default) the state machine starts again from its default state on enable.
    bool keepStateOnDisable = false;

    void Describe(FieldVisitor& f) override;
    void OnEnable() override;
    void Update() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    bool HasParameter(const std::string& name, AnimatorParameterType type) const;

    // Jumps to a state; normalizedTime < 0 keeps the time when it is already the current state
    // and starts from 0 otherwise. Unknown states are logged and ignored.
    void Play(const std::string& state, int layer = 0, float normalizedTime = -1);
    // "Base Layer.Idle" style name of the current state, or empty.
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(const std::string& state, int layer = 0) const;
    float CurrentNormalizedTime(int layer = 0) const;
    // Advances by an explicit step (Update calls it with the frame time).
    void Step(float dt);

private:
    struct Parameter {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = -1;
        float time = 0;
        bool fresh = true;  // events at the start time fire on the first step after entering
    };
    void Reset();
    // Starts the state machine again when the controller was set or changed since. Told apart by
    // instance id: a controller made where a freed one lived is a new one.
    static uint64_t IdOf(const AnimatorController* c) { return c ? c->InstanceId() : 0; }
    void EnsureInitialised() {
        if (initialisedFor != IdOf(controller)) Reset();
    }
    void Enter(int layer, int state, float time);
    bool ConditionsHold(const StateTransition& t) const;
    void Consume(const StateTransition& t);
    const AnimatorState* State(int layer) const;
    void FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveStart);

    std::map<std::string, Parameter> parameters;
    std::vector<LayerState> layers;
    uint64_t initialisedFor = 0;  // instance id of the controller the state machine was built for
};

}  // namespace Platform

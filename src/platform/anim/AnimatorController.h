#pragma once
// The state machine an Animator runs, as a data-asset document:
//   {"type": "AnimatorController", "name": "Spawner",
//    "parameters": [{"name": "Play", "type": "Trigger"}, {"name": "IsEmpty", "type": "Bool"}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "Spawner.Idle",
//                            "transitions": [{"to": "Play", "conditions": [{"parameter": "Play", "mode": "If"}]}]},
//                           {"name": "Play", "clip": "Spawner.Play", "speed": 1,
//                            "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}],
//                "anyStateTransitions": []}]}
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/assets/DataAsset.h"
#include "platform/assets/Field.h"

namespace Platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    void Describe(FieldVisitor& f);
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    void Describe(FieldVisitor& f);
};

struct StateTransition {
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the state at which the transition may go
    std::vector<TransitionCondition> conditions;
    void Describe(FieldVisitor& f);
};

struct AnimatorState {
    std::string name;
    AnimationClip* clip = nullptr;  // a state without a clip holds still
    float speed = 1;
    std::vector<StateTransition> transitions;
    void Describe(FieldVisitor& f);
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<StateTransition> anyStateTransitions;
    void Describe(FieldVisitor& f);
    int FindState(const std::string& name) const;  // accepts "Layer.State" or "State"; -1 if absent
};

class AnimatorController : public DataAsset {
public:
    QM_TYPE(AnimatorController)
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    void Describe(FieldVisitor& f) override;
    void OnLoaded() override;  // reports transitions to unknown states
};

}  // namespace Platform

QM_ENUM_NAMES(Platform::AnimatorParameterType, {Platform::AnimatorParameterType::Float, "Float"},
              {Platform::AnimatorParameterType::Int, "Int"}, {Platform::AnimatorParameterType::Bool, "Bool"},
              {Platform::AnimatorParameterType::Trigger, "Trigger"});
QM_ENUM_NAMES(Platform::ConditionMode, {Platform::ConditionMode::If, "If"}, {Platform::ConditionMode::IfNot, "IfNot"},
              {Platform::ConditionMode::Greater, "Greater"}, {Platform::ConditionMode::Less, "Less"},
              {Platform::ConditionMode::Equals, "Equals"}, {Platform::ConditionMode::NotEqual, "NotEqual"});

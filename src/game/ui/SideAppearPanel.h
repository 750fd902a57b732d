#pragma once
// A panel that slides between an open and a closed place (the daily and wheel mini panels and
// the ad banner are built on it), optionally driven by a toggle. It only moves while it is
// active and enabled.
//
// Hooks, in the engine's order:
//   Start  a toggle, when set, drives SetState with its value changes
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Platform {
class Toggle;
}

namespace Quillmere::UI {

class SideAppearPanel : public Platform::Component {
public:
    QM_TYPE(SideAppearPanel)

    Platform::Ref<Platform::Toggle> Toggle;
    float Speed = 2;  // 1/seconds
    Platform::AnimationCurve Curve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Platform::Ref<Platform::SceneObject> OpenStatePos;
    Platform::Ref<Platform::SceneObject> CloseStatePos;

    void Describe(Platform::FieldVisitor& f) override;
    void Start() override;

    void SetState(bool state) { SetState(state, 1); }
    // A negative speed multiplier places the panel at once; otherwise it slides over
    // 1 / (Speed x speedMult) seconds along Curve.
    virtual void SetState(bool state, float speedMult);
    void Open() { SetState(true, 1); }
    void Close() { SetState(false, 1); }

private:
    Platform::Tween tween;
    Platform::Subscription toggleChanged;
};

}  // namespace Quillmere::UI

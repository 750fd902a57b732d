#pragma once
// Slides two panels between three anchors: open puts the first panel on the centre anchor and
// the second on the right one; closed puts the first on the left anchor and the second on the
// centre. It starts open, placed at once.
//
// Hooks, in the engine's order:
//   Start  Open(-1)
#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Quillmere::UI {

class PanelSwitcher : public Platform::Component {
public:
    QM_TYPE(PanelSwitcher)

    Platform::Ref<Platform::SceneObject> LeftRect;
    Platform::Ref<Platform::SceneObject> CenterRect;
    Platform::Ref<Platform::SceneObject> RightRect;
    Platform::Ref<Platform::SceneObject> FirstPanel;
    Platform::Ref<Platform::SceneObject> SecondPanel;
    Platform::AnimationCurve MoveCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float Speed = 1;  // 1/seconds

    bool opened() const { return isOpened; }

    void Describe(Platform::FieldVisitor& f) override;
    void Start() override;

    // A negative speed multiplier places the panels at once.
    void Open(float speedMod);
    void Close(float speedMod);
    void Switch();

private:
    void MoveTo(const Platform::Ref<Platform::SceneObject>& first, const Platform::Ref<Platform::SceneObject>& second, float speedMod);

    bool isOpened = true;
    Platform::RoutineHandle firstMove;
    Platform::RoutineHandle secondMove;
};

}  // namespace Quillmere::UI

/*
 * Moves two panels together by giving each a target anchor. Open, Close and Switch choose the pair
 * of anchors, and MoveTo either places the panels or runs one Lerper routine for each. isOpened
 * changes when a move is requested, not when it finishes, so Switch in mid-slide turns the panels
 * back.
 */
#include "game/ui/PanelSwitcher.h"

#include "game/ui/Lerper.h"
#include "platform/anim/CurveFields.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere::UI {
using Platform::Ref;
using Platform::SceneObject;
QM_REGISTER_COMPONENT(PanelSwitcher);

void PanelSwitcher::Describe(Platform::FieldVisitor& f) {
    f("LeftRect", LeftRect);
    f("CenterRect", CenterRect);
    f("RightRect", RightRect);
    f("FirstPanel", FirstPanel);
    f("SecondPanel", SecondPanel);
    f("MoveCurve", MoveCurve);
    f("Speed", Speed);
}

void PanelSwitcher::Start() { Open(-1); }

void PanelSwitcher::Open(float speedMod) {
    MoveTo(CenterRect, RightRect, speedMod);
    isOpened = true;
}

void PanelSwitcher::Close(float speedMod) {
    MoveTo(LeftRect, CenterRect, speedMod);
    isOpened = false;
}

void PanelSwitcher::Switch() {
    if (isOpened) Close(1);
    else Open(1);
}

void PanelSwitcher::MoveTo(const Ref<SceneObject>& firstTarget, const Ref<SceneObject>& secondTarget, float speedMod) {
    // Stopped here for both branches: placing at once never reaches Lerper, and a slide still
    // running would pull the panel away again.
    StopRoutine(firstMove);
    StopRoutine(secondMove);
    auto move = [&](const Ref<SceneObject>& panel, const Ref<SceneObject>& target, Platform::RoutineHandle& handle) {
        // Checked per panel, so a missing panel or anchor leaves the other panel's move intact.
        if (!panel || !target) return;
        // Read once, so an anchor that moves during the slide is not followed.
        Platform::Vec3 to = target->GetTransform().Position();
        if (speedMod < 0) {
            panel->GetTransform().SetPosition(to);
            return;
        }
        // The callback outlives this call, so it holds its own Ref and tests it again before each
        // write.
        Ref<SceneObject> moved = panel;
        VeskPack::Help::Lerper::LerpVector3(handle, *this, panel->GetTransform().Position(), to, Speed * speedMod, MoveCurve,
                                            [moved](Platform::Vec3 p) {
                                                if (moved) moved->GetTransform().SetPosition(p);
                                            });
    };
    move(FirstPanel, firstTarget, firstMove);
    move(SecondPanel, secondTarget, secondMove);
}

}  // namespace Quillmere::UI

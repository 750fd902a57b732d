/*
 * Slides the object to one of two marker objects, chosen by a bool state. The link with the toggle
 * runs both ways: its changes call SetState, and SetState writes the state back to it without a
 * notification, which would otherwise call SetState again. Each accepted state replaces the tween
 * before it.
 */
#include "game/ui/SideAppearPanel.h"

#include "platform/anim/CurveFields.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Toggle.h"

namespace Quillmere::UI {
QM_REGISTER_COMPONENT(SideAppearPanel);

void SideAppearPanel::Describe(Platform::FieldVisitor& f) {
    f("Toggle", Toggle);
    f("Speed", Speed);
    f("Curve", Curve);
    f("OpenStatePos", OpenStatePos);
    f("CloseStatePos", CloseStatePos);
}

void SideAppearPanel::Start() {
    if (Platform::Toggle* toggle = Toggle.Get()) toggleChanged = toggle->onValueChanged.Add([this](bool value) { SetState(value); });
}

void SideAppearPanel::SetState(bool state, float speedMult) {
    if (!IsActiveAndEnabled()) return;
    if (Platform::Toggle* toggle = Toggle.Get()) toggle->SetIsOnWithoutNotify(state);
    tween.Kill();
    const Platform::Ref<Platform::SceneObject>& place = state ? OpenStatePos : CloseStatePos;
    if (!place) return;
    // Local coordinates: the panel meets the marker only if both have the same parent space.
    Platform::Vec3 target = place->GetTransform().LocalPosition();
    if (speedMult < 0) {
        GetTransform().SetLocalPosition(target);
        return;
    }
    // The default Speed of 2 with a multiplier of 1 takes 0.5 seconds.
    tween = Platform::Tween::MoveLocal(GetTransform(), target, 1 / (Speed * speedMult));
    tween.SetEase(Curve);
}

}  // namespace Quillmere::UI

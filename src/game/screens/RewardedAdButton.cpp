/*
 * Turns a button click into a rewarded advertisement request and raises ShowEvent when the
 * advertisement reports completion.
 */
#include "game/screens/RewardedAdButton.h"

#include "game/screens/InLevelServices.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(RewardedAdButton);

void RewardedAdButton::OnEnable() {
    Platform::Button* button = Button.Get() ? Button.Get() : GetComponent<Platform::Button>();
    if (button) click = button->onClick.Add([this] { OnClick(); });
}

void RewardedAdButton::OnClick() {
    // The advertisement may finish after this component is destroyed, so the callback holds a Ref
    // and tests it before raising the event.
    Platform::Ref<RewardedAdButton> self = this;
    InLevelServices::Ads().ShowRewarded(Placement, [self](bool completed) {
        if (completed && self) self->ShowEvent.Raise();
    });
}

void RewardedAdButton::Describe(Platform::FieldVisitor& f) {
    f("Button", Button);
    f("Placement", Placement);
}

}  // namespace Quillmere

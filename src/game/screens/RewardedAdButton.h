#pragma once
// The button of an offer paid by a rewarded advertisement: a click shows the advertisement,
// and ShowEvent is raised once it was watched to the end (a skipped one gives nothing).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/Button.h"

namespace Quillmere {

class RewardedAdButton : public Platform::Component {
public:
    QM_TYPE(RewardedAdButton)

    Platform::Ref<Platform::Button> Button;  // this object's button when unset
    std::string Placement = "Rewarded";
    Platform::Event<> ShowEvent;

    void OnClick();

    void OnEnable() override;
    void OnDisable() override { click.Reset(); }
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Subscription click;
};

}  // namespace Quillmere

/*
 * Fills the window from the tool's offer and then opens it; the rewarded button's event leads to
 * GetReward(), which hands out one tool and closes. The tool pointer links the two halves: Open()
 * sets it and OnClose() clears it.
 */
#include "game/screens/FoundBoosterWindow.h"

#include "game/screens/InLevelServices.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(FoundBoosterWindow);

void FoundBoosterWindow::Start() {
    if (RewardedAdButton* button = GetButton.Get()) rewarded = button->ShowEvent.Add([this] { GetReward(); });
}

void FoundBoosterWindow::Open(Platform::DataAsset* toolSo) {
    if (!toolSo) return;
    // Set before the window opens, so a reward event can't find an open window without its tool.
    tool = toolSo;
    ToolOffer offer = InLevelServices::Tools().Describe(*toolSo);
    if (Platform::Image* icon = Icon.Get()) icon->sprite = offer.Icon;
    if (Platform::Text* name = ToolName.Get()) name->SetText(offer.Title);
    if (Platform::Text* description = ToolDescription.Get()) description->SetText(offer.Description);
    WindowBehaviour::Open();
}

void FoundBoosterWindow::GetReward() {
    // The local pointer outlasts a close during the calls below, since OnClose() clears the
    // member. With no tool on offer nothing is granted.
    Platform::DataAsset* offered = tool;
    if (!offered) return;
    InLevelServices::Tools().Present(*offered, 1);
    InLevelServices::Tools().ShowReward(*offered, 1);
    InLevelServices::Analytics().BoosterPopUpReward(InLevelServices::Tools().Describe(*offered).AnalyticsTitle);
    Close();
}

void FoundBoosterWindow::Describe(Platform::FieldVisitor& f) {
    f("Icon", Icon);
    f("ToolName", ToolName);
    f("ToolDescription", ToolDescription);
    f("GetButton", GetButton);
}

}  // namespace Quillmere

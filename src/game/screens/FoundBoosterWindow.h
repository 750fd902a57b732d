#pragma once
// The offer of a tool found in the scene (a booster pickup): its icon, name and description,
// and a button that grants one for watching a rewarded advertisement. Closing without watching
// gives nothing; the pickup is collected either way.
#include "game/screens/RewardedAdButton.h"
#include "game/ui/WindowSingleton.h"
#include "platform/assets/DataAsset.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class FoundBoosterWindow : public VeskPack::WindowSingleton<FoundBoosterWindow> {
public:
    QM_TYPE(FoundBoosterWindow)

    Platform::Ref<Platform::Image> Icon;
    Platform::Ref<Platform::Text> ToolName;
    Platform::Ref<Platform::Text> ToolDescription;
    Platform::Ref<RewardedAdButton> GetButton;
    Platform::DataAsset* tool = nullptr;  // the tool offered; none while closed

    using WindowBehaviour::Open;
    // Ignores a missing tool.
    void Open(Platform::DataAsset* toolSo);
    void GetReward();

    void OnClose() override { tool = nullptr; }
    void Start() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Subscription rewarded;
};

}  // namespace Quillmere

#pragma once
// The notice of a low-visibility episode: smoke will hide the scene from time to time, and the
// binocular tool clears it. It opens when such an episode loads, counts down to the smoke,
// plays a short video of the tool, and offers one binocular for a rewarded advertisement. The
// smoke coming or going closes it. Opening it records "LowVisUsedInMap" + the level's name.
#include <string>

#include "game/screens/RewardedAdButton.h"
#include "game/ui/WindowBehaviour.h"
#include "platform/assets/DataAsset.h"
#include "platform/engine/Event.h"
#include "platform/render/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class LowVisibilityWindow : public VeskPack::UI::WindowBehaviour {
public:
    QM_TYPE(LowVisibilityWindow)

    static constexpr const char* UsedInMapKey = "LowVisUsedInMap";

    Platform::DataAsset* Tool = nullptr;  // the binocular item
    Platform::Ref<Platform::Image> ToolIcon;
    Platform::Ref<Platform::Text> ToolNameText;
    Platform::Ref<Platform::Text> ToolDescriptionText;
    Platform::Ref<Platform::Text> TimerText;
    Platform::Ref<RewardedAdButton> GetButton;
    Platform::Ref<Platform::Button> SkipButton;
    Platform::Ref<Platform::VideoPlayer> VideoPlayer;

    // Seconds before the smoke at which the episode opens the notice (a remote setting).
    static float OpenOnTimer();
    static void SetOpenOnTimer(float seconds);

    void GetReward();
    void OnLevelLoaded();
    void OnLowVisibilityStateChanged(bool active);
    void OnSaveEnded(bool ok);

    void OnOpen() override;
    void OnClosed() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { subscriptions.Clear(); }
    void Describe(Platform::FieldVisitor& f) override;

private:
    void PlayLevelVideo();
    Platform::SubscriptionBag subscriptions;
};

}  // namespace Quillmere

#pragma once
// The windows of a challenge in play. StartChallengeWindow shows once a challenge level has
// loaded: the challenge's name, the level's picture, the task and the time; closing it (its
// Start button) starts the countdown. LoseChallengeWindow shows when the countdown ran out: it
// offers more time (the game manager's AddTimeAfterAdOnLose seconds) for watching a rewarded
// advertisement, and closing it without the advertisement plays the challenge again from its
// full time. While either window shows, play is paused; going to the menu closes both.
//
// ChallengeCanvas holds both windows; a scene that names a ChallengeCanvas without its windows
// gets them made in code, on a canvas above the game canvas and below the win windows.
#include <memory>

#include "game/core/EpisodeData.h"
#include "game/core/SimpleSingleton.h"
#include "game/screens/InLevelScreens.h"
#include "game/screens/RewardedAdButton.h"
#include "game/screens/TextWidthPanel.h"
#include "game/ui/WindowBehaviour.h"
#include "platform/engine/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class ChallengeLevelEpisode;

class StartChallengeWindow : public VeskPack::UI::WindowBehaviour {
public:
    QM_TYPE(StartChallengeWindow)

    static StartChallengeWindow* Instance();

    Platform::Ref<Platform::Text> TitleText;
    Platform::Ref<TextWidthPanel> DescriptionText;
    Platform::Ref<Platform::Text> TimeText;
    Platform::Ref<Platform::Image> MapMiniature;
    Platform::Ref<Platform::SceneObject> StickerpackHolder;
    Platform::Ref<Platform::Button> StartButton;  // closes the window
    bool active = false;  // a close starts the challenge
    Platform::Ref<Platform::SceneObject> currentStickerpack;
    std::shared_ptr<ChallengeData> challenge;  // the challenge shown

    using WindowBehaviour::Open;
    void Open(const std::shared_ptr<ChallengeData>& data);
    // Opened or opening.
    bool IsOpen();

    void OnClosed() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::SubscriptionBag subscriptions;
};

class LoseChallengeWindow : public VeskPack::UI::WindowBehaviour {
public:
    QM_TYPE(LoseChallengeWindow)

    static LoseChallengeWindow* Instance();

    bool available = false;  // still open for the offer: a close without it reloads the level
    Platform::Ref<RewardedAdButton> AdButton;
    Platform::Ref<Platform::Button> RetryButton;  // closes the window
    Platform::Ref<Platform::Text> OfferText;      // optional: what the advertisement gives
    Platform::Ref<Platform::Text> FoundText;      // optional: how far the search got

    void AddTime();
    // Opened or opening.
    bool IsOpen();

    void OnOpen() override;
    void OnClose() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::SubscriptionBag subscriptions;
};

class ChallengeCanvas : public VeskPack::SimpleSingleton<ChallengeCanvas> {
public:
    QM_TYPE(ChallengeCanvas)

    Platform::Ref<StartChallengeWindow> StartWindow;
    Platform::Ref<LoseChallengeWindow> LoseWindow;

    // One of the windows is opened or opening.
    bool AnyWindowOpen() const;

    void Awake() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

    static StartChallengeWindow* BuildStartWindow(Platform::SceneObject& parent, const std::string& name);
    static LoseChallengeWindow* BuildLoseWindow(Platform::SceneObject& parent, const std::string& name);

private:
    void Build();
    std::shared_ptr<InLevelScreens::Lease> screensLease;
};

// The challenge episode being played, or null.
ChallengeLevelEpisode* CurrentChallengeEpisode();

}  // namespace Quillmere

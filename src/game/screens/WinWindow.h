#pragma once
// The windows that end an episode. WinWindow is their shared part: a continue button and the
// win sound. CarrierWinWindow ends a main episode: the level, the episode just won and what was
// found, the progress towards opening the next level, Continue (the level's next episode) and
// Home (back to the menu). ChallengeWinWindow ends a challenge and goes back to the menu.
//
// Both count the win the way the level flow expects: Continue reloads the level and then counts
// the episode (the load waits a frame, so the next episode is the one counted up to); Home
// counts it and then goes to the menu. A second press while the window closes does nothing.
//
// Build() makes each window in code (on the win canvas of a scene that lays none out).
#include <memory>
#include <vector>

#include "game/audio/AudioField.h"
#include "game/core/EpisodeData.h"
#include "game/core/LevelSO.h"
#include "game/screens/ProgressBar.h"
#include "game/ui/WindowBehaviour.h"
#include "platform/engine/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class WinWindow : public VeskPack::UI::WindowBehaviour {
public:
    QM_TYPE(WinWindow)

    Platform::Ref<Platform::Button> ContinueButton;
    VeskPack::Audio::AudioField AudioOnWin;
    LevelSO* level = nullptr;               // the level of the episode won
    std::shared_ptr<EpisodeData> data;      // what was played

    virtual void OnContinue() {}
    using WindowBehaviour::Open;
    virtual void Open(LevelSO* levelSo, const std::shared_ptr<EpisodeData>& episodeData);
    // Opened or opening.
    bool IsOpen();

    void Start() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

protected:
    // False while the window is closed or closing (a press then does nothing).
    bool Acting();
    Platform::SubscriptionBag buttons;
};

class CarrierWinWindow : public WinWindow {
public:
    QM_TYPE(CarrierWinWindow)

    Platform::Ref<Platform::Image> LevelIcon;              // the next level's picture
    Platform::Ref<Quillmere::ProgressBar> ProgressBar;     // optional: towards opening the next level
    std::vector<Platform::Ref<Platform::SceneObject>> ObjectsOnLocked;
    std::vector<Platform::Ref<Platform::SceneObject>> ObjectsOnUnLocked;
    std::vector<Platform::Ref<Platform::SceneObject>> ObjectsOnJustUnLocked;
    Platform::Ref<Platform::Text> NextLevelNameText;
    Platform::Ref<Platform::SceneObject> NextLevelPanel;   // optional: shown exactly when there is a next level
    Platform::Ref<Platform::Button> HomeButton;            // back to the menu
    Platform::Ref<Platform::Text> LevelNameText;           // optional texts of the episode won
    Platform::Ref<Platform::Text> EpisodeText;
    Platform::Ref<Platform::Text> FoundText;

    void Open(LevelSO* levelSo, const std::shared_ptr<EpisodeData>& episodeData) override;
    void OnContinue() override;
    void OnHome();
    void OnOpened() override;

    void Start() override;
    void Describe(Platform::FieldVisitor& f) override;

    static CarrierWinWindow* Build(Platform::SceneObject& parent, const std::string& name);

private:
    void OnLevelLoaded(LevelSO* loaded);
    Platform::SubscriptionBag hub;
};

class ChallengeWinWindow : public WinWindow {
public:
    QM_TYPE(ChallengeWinWindow)

    Platform::Ref<Platform::Text> LevelNameText;  // the challenge's name with its number
    Platform::Ref<Platform::Text> TaskText;       // optional: what was found
    Platform::Ref<Platform::Text> PlanetText;     // optional: the level's name

    void Open(LevelSO* levelSo, const std::shared_ptr<EpisodeData>& episodeData) override;
    void OnContinue() override;
    void Describe(Platform::FieldVisitor& f) override;

    static ChallengeWinWindow* Build(Platform::SceneObject& parent, const std::string& name);
};

}  // namespace Quillmere

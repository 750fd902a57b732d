#pragma once
// The in-level canvas: the home button, the hidden objects panel of the running level's kind
// (the carrier panel for a main episode, the challenge panel for a challenge, swapped at every
// load start), the camera's gesture surface, the room window and the low-visibility timer.
//
// It is where the in-level screens meet the rest of the game: while it exists it installs the
// screens' side of GamePorts::Screens() (the canvas opens and closes, the opened room), the
// episodes' windows (the room, the found booster) and the panel port of the collect routine.
// The home button's label comes from the text sheets (HomeKey) in the current language and
// follows a language change; the driver's dump shows it as "gameCanvas".
#include <memory>

#include "game/core/CoreTypes.h"
#include "game/core/EpisodeData.h"
#include "game/screens/HiddenObjectsPanel.h"
#include "game/screens/InLevelScreens.h"
#include "game/screens/RoomWindow.h"
#include "game/ui/Swiper.h"
#include "game/ui/WindowSingleton.h"
#include "platform/engine/Event.h"
#include "platform/services/StateDumpSection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class IGameScreens;
class IEpisodeScreens;
class IHiddenObjectsPanel;

class GameCanvas : public VeskPack::WindowSingleton<GameCanvas> {
public:
    QM_TYPE(GameCanvas)
    static constexpr const char* HomeKey = "Level.Home";

    Platform::Ref<VeskPack::UI::Swiper> CameraSwiper;
    Platform::Ref<HiddenObjectsPanel> CarrierPanel;
    Platform::Ref<HiddenObjectsPanel> ChallengePanel;
    Platform::Ref<Quillmere::RoomWindow> RoomWindow;
    Platform::Ref<Platform::Button> HomeButton;
    Platform::Ref<Platform::Text> HomeLabel;  // optional: a key the sheets lack keeps the scene's words
    Platform::Ref<Platform::SceneObject> LowVisibilityPanel;
    Platform::Ref<Platform::Text> LowVisibilityTimer;
    Platform::Color LowVisibilityTimerNormalColor{1, 1, 1, 1};
    Platform::Color LowVisibilityTimerEnableColor{1, 0, 0, 1};
    Platform::Ref<Platform::Button> FastWinButton;  // optional: wins the level at once

    HiddenObjectsPanel* currentObjectPanel() const { return _currentObjectPanel.Get(); }
    // The room window shows a room and is fully open (the camera stays still meanwhile).
    bool RoomWindowOpened() const;

    void GoToMenu();
    // Plays a level's current main episode, downloading its pack first when it is not on the
    // device (the developer console's "level.play NAME").
    void PlayLevel(LevelSO* level);
    void OnLevelLoading(const std::shared_ptr<EpisodeData>& data);
    void OnLevelLoaded();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Routine PlayWhenDownloaded(LevelSO* level);
    void ShowTexts();
    Platform::StateDumpSection dump;
    Platform::Ref<HiddenObjectsPanel> _currentObjectPanel;
    Platform::Subscription playCommand;  // "level.play"
    Platform::SubscriptionBag subscriptions;
    std::shared_ptr<InLevelScreens::Lease> screensLease;
    std::shared_ptr<IHiddenObjectsPanel> panelPort;
};

}  // namespace Quillmere

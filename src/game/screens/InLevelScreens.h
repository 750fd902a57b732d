#pragma once
// The in-level screens' side of the ports through which the level flow and the episodes open
// windows: the game canvas opens and closes, the opened room is the room window's, a found
// booster opens its window and a door opens the room window. What later parts build (the menu,
// the loading, win, information and challenge windows) only logs, as the ports' defaults do.
#include "game/core/GamePorts.h"
#include "game/episodes/EpisodePorts.h"

namespace Quillmere {

class InLevelScreens : public IGameScreens {
public:
    void ShowInfo(const std::string& titleKey, const std::string& message) override;
    void OpenLoadingWindow(const std::string& name, bool simulated, float autoCloseSeconds) override;
    void CloseLoadingWindow(const std::string& name) override;
    bool IsAnyLoadingWindowOpen() const override { return false; }
    bool IsAnyGameLockingWindowOpen() const override { return false; }
    void OpenMenuCanvas(int tabIndex) override;
    void CloseMenuCanvas() override;
    void OpenGameCanvas() override;
    void CloseGameCanvas() override;
    void OpenWinWindow(LevelSO* level, const std::shared_ptr<EpisodeData>& data) override;
    Platform::SceneObject* OpenedRoom() const override;
};

class InLevelEpisodeScreens : public IEpisodeScreens {
public:
    void OpenStartChallenge(const std::shared_ptr<ChallengeData>& challenge) override;
    void OpenLoseChallenge(ChallengeLevelEpisode& episode) override;
    void OpenFoundBooster(Platform::DataAsset* tool) override;
    void OpenRoom(RoomInLevel& room) override;
};

}  // namespace Quillmere

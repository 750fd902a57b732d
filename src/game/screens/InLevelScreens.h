#pragma once
// The screens' side of the ports through which the level flow and the episodes open windows:
// the game canvas opens and closes, the opened room is the room window's, a found booster opens
// its window, a door opens the room window, the menu canvas opens and closes, and a win opens
// the win canvas's window (which pauses play while it shows), a challenge set up opens its start
// window and a challenge lost its lose window (both pause play while they show). Each call goes
// to the canvas of the loaded scenes; a canvas that is not there only logs, as the ports'
// defaults do. The loading windows are the load-window manager's. What is not built yet (the
// information window) only logs.
//
// Every canvas that needs the ports (the game, menu and win canvases) holds a Lease: the first
// lease installs the ports, the last one to go puts the defaults back (unless someone installed
// other ports meanwhile).
#include <memory>

#include "game/core/GamePorts.h"
#include "game/episodes/EpisodePorts.h"

namespace Quillmere {

class IEpisodeScreens;

class InLevelScreens : public IGameScreens {
public:
    void ShowInfo(const std::string& titleKey, const std::string& message) override;
    void OpenLoadingWindow(const std::string& name, bool simulated, float autoCloseSeconds) override;
    void CloseLoadingWindow(const std::string& name) override;
    // The loading windows are the load-window manager's (none in the scenes: nothing opens).
    bool IsAnyLoadingWindowOpen() const override;
    bool IsAnyGameLockingWindowOpen() const override;
    void OpenMenuCanvas(int tabIndex) override;
    void CloseMenuCanvas() override;
    void OpenGameCanvas() override;
    void CloseGameCanvas() override;
    void OpenWinWindow(LevelSO* level, const std::shared_ptr<EpisodeData>& data) override;
    Platform::SceneObject* OpenedRoom() const override;

    class Lease {
    public:
        Lease();
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        std::shared_ptr<IGameScreens> screens;
        std::shared_ptr<IEpisodeScreens> episodeScreens;
    };
    // The lease the live canvases share; a new one installs the ports.
    static std::shared_ptr<Lease> Acquire();
};

class InLevelEpisodeScreens : public IEpisodeScreens {
public:
    void OpenStartChallenge(const std::shared_ptr<ChallengeData>& challenge) override;
    void OpenLoseChallenge(ChallengeLevelEpisode& episode) override;
    void OpenFoundBooster(Platform::DataAsset* tool) override;
    void OpenRoom(RoomInLevel& room) override;
};

}  // namespace Quillmere

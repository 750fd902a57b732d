/*
 * Turns window requests from the level flow and the episodes into calls on the canvas and window
 * singletons. Each method looks its singleton up at the moment of the call, so no window pointer
 * is kept here between calls, and a request whose window is absent is dropped. The two port
 * objects belong to a Lease that the canvases share: its constructor installs them and its
 * destructor takes them out again.
 */
#include "game/screens/InLevelScreens.h"

#include "game/boot/LoadWindow.h"
#include "game/core/EpisodeData.h"
#include "game/screens/ChallengeWindows.h"
#include "game/screens/FoundBoosterWindow.h"
#include "game/screens/GameCanvas.h"
#include "game/screens/MenuCanvas.h"
#include "game/screens/WinCanvas.h"
#include "platform/engine/Log.h"

namespace Quillmere {
using Platform::Log;

void InLevelScreens::ShowInfo(const std::string& titleKey, const std::string& message) {
    Log::Info("[Screens] information window: " + titleKey + (message.empty() ? "" : " / " + message));
}
void InLevelScreens::OpenLoadingWindow(const std::string& name, bool simulated, float autoCloseSeconds) {
    LoadWindowManager::OpenWindow(name, simulated, autoCloseSeconds);
}
void InLevelScreens::CloseLoadingWindow(const std::string& name) { LoadWindowManager::CloseWindow(name); }
bool InLevelScreens::IsAnyLoadingWindowOpen() const { return LoadWindowManager::IsAnyWindowOpen(); }

void InLevelScreens::OpenMenuCanvas(int tabIndex) {
    if (MenuCanvas* menu = MenuCanvas::Instance()) menu->Open(tabIndex);
    else Log::Info("[Screens] open menu on tab " + std::to_string(tabIndex) + "; there is no menu canvas");
}

void InLevelScreens::CloseMenuCanvas() {
    if (MenuCanvas* menu = MenuCanvas::Instance()) menu->Close();
    else Log::Info("[Screens] close menu; there is no menu canvas");
}

// A win canvas without a current window is treated like a missing canvas: the win is logged as a
// warning and nothing opens.
void InLevelScreens::OpenWinWindow(LevelSO* level, const std::shared_ptr<EpisodeData>& data) {
    WinCanvas* canvas = WinCanvas::Instance();
    WinWindow* window = canvas ? canvas->CurrentWindow() : nullptr;
    if (window) window->Open(level, data);
    else Log::Warning("A level was won, but there is no win window");
}

// The challenge windows are singletons of their own, outside the win canvas, so each has to be
// asked separately.
bool InLevelScreens::IsAnyGameLockingWindowOpen() const {
    WinCanvas* canvas = WinCanvas::Instance();
    if (canvas && canvas->AnyWindowOpen()) return true;
    // A challenge waits for its start window and stops under its lose window.
    StartChallengeWindow* start = StartChallengeWindow::Instance();
    LoseChallengeWindow* lose = LoseChallengeWindow::Instance();
    return (start && start->IsOpen()) || (lose && lose->IsOpen());
}

void InLevelScreens::OpenGameCanvas() {
    if (GameCanvas* canvas = GameCanvas::Instance()) canvas->Open();
}

void InLevelScreens::CloseGameCanvas() {
    if (GameCanvas* canvas = GameCanvas::Instance()) canvas->Close();
}

// Null at any step (no canvas, no room window, no opened room) ends in null, so callers must
// expect it outside a room.
Platform::SceneObject* InLevelScreens::OpenedRoom() const {
    GameCanvas* canvas = GameCanvas::Instance();
    RoomWindow* window = canvas ? canvas->RoomWindow.Get() : nullptr;
    RoomInLevel* room = window ? window->openedRoom() : nullptr;
    return room ? &room->Object() : nullptr;
}

InLevelScreens::Lease::Lease()
    : screens(std::make_shared<InLevelScreens>()), episodeScreens(std::make_shared<InLevelEpisodeScreens>()) {
    GamePorts::SetScreens(screens);
    EpisodePorts::SetScreens(episodeScreens);
}

// The ports are compared by address and each on its own: if only the episode port was replaced
// meanwhile, the game port still goes back to its default and the replacement stays.
InLevelScreens::Lease::~Lease() {
    if (&GamePorts::Screens() == screens.get()) GamePorts::SetScreens(nullptr);
    if (&EpisodePorts::Screens() == episodeScreens.get()) EpisodePorts::SetScreens(nullptr);
}

std::shared_ptr<InLevelScreens::Lease> InLevelScreens::Acquire() {
    // Weak on purpose: the holders alone keep the lease alive. When the last one lets go, lock()
    // gives null and the next call installs the ports afresh; a shared pointer here would keep
    // them installed until the program ends.
    static std::weak_ptr<Lease> current;
    std::shared_ptr<Lease> lease = current.lock();
    if (!lease) {
        lease = std::make_shared<Lease>();
        current = lease;
    }
    return lease;
}

// A null challenge is handled only for the log text; the window receives the pointer as it is.
void InLevelEpisodeScreens::OpenStartChallenge(const std::shared_ptr<ChallengeData>& challenge) {
    if (StartChallengeWindow* window = StartChallengeWindow::Instance()) {
        window->Open(challenge);
        return;
    }
    Log::Info("Start challenge window asked for \"" + (challenge ? challenge->ItemName : std::string()) +
              "\"; there is no start-challenge window");
}

// The window is opened without being told which episode was lost, so the argument stays unused.
void InLevelEpisodeScreens::OpenLoseChallenge(ChallengeLevelEpisode&) {
    if (LoseChallengeWindow* window = LoseChallengeWindow::Instance()) window->Open();
    else Log::Info("Lose challenge window asked for; there is no lose-challenge window");
}

void InLevelEpisodeScreens::OpenFoundBooster(Platform::DataAsset* tool) {
    if (FoundBoosterWindow* window = FoundBoosterWindow::Instance()) window->Open(tool);
    else Log::Warning("A booster was found, but there is no found-booster window");
}

void InLevelEpisodeScreens::OpenRoom(RoomInLevel& room) {
    GameCanvas* canvas = GameCanvas::Instance();
    if (RoomWindow* window = canvas ? canvas->RoomWindow.Get() : nullptr) window->Open(room);
    else Log::Warning("A room door was tapped, but there is no room window");
}

}  // namespace Quillmere

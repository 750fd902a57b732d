#include "game/screens/InLevelScreens.h"

#include "game/core/EpisodeData.h"
#include "game/screens/FoundBoosterWindow.h"
#include "game/screens/GameCanvas.h"
#include "platform/engine/Log.h"

namespace Quillmere {
using Platform::Log;

void InLevelScreens::ShowInfo(const std::string& titleKey, const std::string& message) {
    Log::Info("[Screens] information window: " + titleKey + (message.empty() ? "" : " / " + message));
}
void InLevelScreens::OpenLoadingWindow(const std::string& name, bool, float) { Log::Info("[Screens] open loading window " + name); }
void InLevelScreens::CloseLoadingWindow(const std::string& name) { Log::Info("[Screens] close loading window " + name); }
void InLevelScreens::OpenMenuCanvas(int tabIndex) { Log::Info("[Screens] open menu on tab " + std::to_string(tabIndex)); }
void InLevelScreens::CloseMenuCanvas() { Log::Info("[Screens] close menu"); }
void InLevelScreens::OpenWinWindow(LevelSO*, const std::shared_ptr<EpisodeData>&) { Log::Info("[Screens] open win window"); }

void InLevelScreens::OpenGameCanvas() {
    if (GameCanvas* canvas = GameCanvas::Instance()) canvas->Open();
}

void InLevelScreens::CloseGameCanvas() {
    if (GameCanvas* canvas = GameCanvas::Instance()) canvas->Close();
}

Platform::SceneObject* InLevelScreens::OpenedRoom() const {
    GameCanvas* canvas = GameCanvas::Instance();
    RoomWindow* window = canvas ? canvas->RoomWindow.Get() : nullptr;
    RoomInLevel* room = window ? window->openedRoom() : nullptr;
    return room ? &room->Object() : nullptr;
}

void InLevelEpisodeScreens::OpenStartChallenge(const std::shared_ptr<ChallengeData>& challenge) {
    Log::Info("Start challenge window asked for \"" + (challenge ? challenge->ItemName : std::string()) +
              "\"; no window is installed");
}

void InLevelEpisodeScreens::OpenLoseChallenge(ChallengeLevelEpisode&) {
    Log::Info("Lose challenge window asked for; no window is installed");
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

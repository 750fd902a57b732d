#pragma once
// What the game spine asks of the screens, the item catalogue and analytics, which are built
// in their own folders. Each port is an interface of the service table (Platform::Services)
// whose default only logs what was asked, so the spine runs (and is tested) before those parts
// exist; the part that implements a port installs itself with GamePorts::Set...() (or
// Services::Set) when it starts. GamePorts only forwards to the table.
#include <memory>
#include <string>

#include "game/core/CoreTypes.h"

namespace Platform {
class SceneObject;
}

namespace Quillmere {

// Windows and canvases the level flow opens and closes.
class IGameScreens {
public:
    virtual ~IGameScreens() = default;
    static std::shared_ptr<IGameScreens> CreateDefault();  // logs what was asked
    // The information window with a title key and a message.
    virtual void ShowInfo(const std::string& titleKey, const std::string& message) = 0;
    // Loading windows of the loading-window manager ("LoadLevel"), simulated with an automatic close.
    virtual void OpenLoadingWindow(const std::string& name, bool simulated, float autoCloseSeconds) = 0;
    virtual void CloseLoadingWindow(const std::string& name) = 0;
    virtual bool IsAnyLoadingWindowOpen() const = 0;
    // Whether a window that pauses play is opened or opening.
    virtual bool IsAnyGameLockingWindowOpen() const = 0;
    virtual void OpenMenuCanvas(int tabIndex) = 0;
    virtual void CloseMenuCanvas() = 0;
    virtual void OpenGameCanvas() = 0;
    virtual void CloseGameCanvas() = 0;
    // The win canvas's current window for the level and what was played.
    virtual void OpenWinWindow(LevelSO* level, const std::shared_ptr<EpisodeData>& data) = 0;
    // The opened room of the game canvas's room window, or null.
    virtual Platform::SceneObject* OpenedRoom() const = 0;
};

// The item catalogue: gives an item by its data ID as a present; false for an unknown ID.
class IGameItems {
public:
    virtual ~IGameItems() = default;
    static std::shared_ptr<IGameItems> CreateDefault();  // knows no item
    virtual bool PresentItem(const std::string& id, int amount) = 0;
};

// Game events reported to the analytics services.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    static std::shared_ptr<IAnalytics> CreateDefault();  // logs the reports
    virtual void EpisodeCompleted(int levelNumber, int episodeNumber, float playTime) = 0;
    virtual void ChallengeStarted(int groupIndex, int index) = 0;
    virtual void ChallengeCompleted(int groupIndex, int index, float playTime) = 0;
};

class GamePorts {
public:
    static IGameScreens& Screens();
    static IGameItems& Items();
    static IAnalytics& Analytics();
    // Null puts the logging default back.
    static void SetScreens(std::shared_ptr<IGameScreens> screens);
    static void SetItems(std::shared_ptr<IGameItems> items);
    static void SetAnalytics(std::shared_ptr<IAnalytics> analytics);
    // Every port back to its default.
    static void Reset();
};

}  // namespace Quillmere

/*
 * Gives the game three exchangeable ports, for screens, items and analytics, kept in the engine's
 * service registry. The implementations here do no real work: they log the commands they receive
 * and answer queries with fixed values. The CreateDefault functions build them, while the setters
 * register another implementation under the same interface, so callers such as GameManager use the
 * same accessors for either kind.
 */
#include "game/core/GamePorts.h"

#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

namespace Quillmere {
namespace {
using Platform::Log;

class LoggingScreens : public IGameScreens {
public:
    // An empty message also drops the separator, leaving just the title key in the log.
    void ShowInfo(const std::string& titleKey, const std::string& message) override {
        Log::Info("[Screens] information window: " + titleKey + (message.empty() ? "" : " / " + message));
    }
    // The simulated flag and the closing delay are ignored, so no automatic close follows.
    void OpenLoadingWindow(const std::string& name, bool simulated, float autoCloseSeconds) override {
        Log::Info("[Screens] open loading window " + name);
    }
    void CloseLoadingWindow(const std::string& name) override { Log::Info("[Screens] close loading window " + name); }
    // Opening a window only logs, so none counts as open, and code that checks for one before
    // going on is not held up.
    bool IsAnyLoadingWindowOpen() const override { return false; }
    bool IsAnyGameLockingWindowOpen() const override { return false; }
    void OpenMenuCanvas(int tabIndex) override { Log::Info("[Screens] open menu on tab " + std::to_string(tabIndex)); }
    void CloseMenuCanvas() override { Log::Info("[Screens] close menu"); }
    void OpenGameCanvas() override { Log::Info("[Screens] open game canvas"); }
    void CloseGameCanvas() override { Log::Info("[Screens] close game canvas"); }
    void OpenWinWindow(LevelSO*, const std::shared_ptr<EpisodeData>&) override { Log::Info("[Screens] open win window"); }
    Platform::SceneObject* OpenedRoom() const override { return nullptr; }
};

class LoggingItems : public IGameItems {
public:
    // Returning false reports the item as unknown, so GameManager::PresentItems adds its own error
    // for each gift and carries on with the next.
    bool PresentItem(const std::string& id, int amount) override {
        Log::Info("[Items] no item catalogue to present " + std::to_string(amount) + " x " + id);
        return false;
    }
};

// Play times are accepted but left out of the log lines.
class LoggingAnalytics : public IAnalytics {
public:
    void EpisodeCompleted(int level, int episode, float playTime) override {
        Log::Info("[Analytics] episode completed: level " + std::to_string(level) + ", episode " + std::to_string(episode));
    }
    void ChallengeStarted(int group, int index) override {
        Log::Info("[Analytics] challenge started: group " + std::to_string(group) + ", index " + std::to_string(index));
    }
    void ChallengeCompleted(int group, int index, float playTime) override {
        Log::Info("[Analytics] challenge completed: group " + std::to_string(group) + ", index " + std::to_string(index));
    }
};

}  // namespace

std::shared_ptr<IGameScreens> IGameScreens::CreateDefault() { return std::make_shared<LoggingScreens>(); }
std::shared_ptr<IGameItems> IGameItems::CreateDefault() { return std::make_shared<LoggingItems>(); }
std::shared_ptr<IAnalytics> IAnalytics::CreateDefault() { return std::make_shared<LoggingAnalytics>(); }

IGameScreens& GamePorts::Screens() { return Platform::Services::Get<IGameScreens>(); }
IGameItems& GamePorts::Items() { return Platform::Services::Get<IGameItems>(); }
IAnalytics& GamePorts::Analytics() { return Platform::Services::Get<IAnalytics>(); }
void GamePorts::SetScreens(std::shared_ptr<IGameScreens> s) { Platform::Services::Set(std::move(s)); }
void GamePorts::SetItems(std::shared_ptr<IGameItems> i) { Platform::Services::Set(std::move(i)); }
void GamePorts::SetAnalytics(std::shared_ptr<IAnalytics> a) { Platform::Services::Set(std::move(a)); }
// Goes through the typed setters because a bare nullptr would not tell the registry which
// interface to clear.
void GamePorts::Reset() {
    SetScreens(nullptr);
    SetItems(nullptr);
    SetAnalytics(nullptr);
}

}  // namespace Quillmere

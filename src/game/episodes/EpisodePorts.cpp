#include "game/episodes/EpisodePorts.h"

#include <string>

#include "game/core/EpisodeData.h"
#include "platform/assets/DataAsset.h"
#include "platform/engine/Log.h"

namespace Quillmere {

namespace {

class LoggingScreens : public IEpisodeScreens {
public:
    void OpenStartChallenge(const std::shared_ptr<ChallengeData>& challenge) override {
        Platform::Log::Info("Start challenge window asked for \"" + (challenge ? challenge->ItemName : std::string()) +
                            "\"; no window is installed");
    }
    void OpenLoseChallenge(ChallengeLevelEpisode&) override {
        Platform::Log::Info("Lose challenge window asked for; no window is installed");
    }
    void OpenFoundBooster(Platform::DataAsset* tool) override {
        Platform::Log::Info("Found booster window asked for \"" + (tool ? tool->AssetName() : std::string()) +
                            "\"; no window is installed");
    }
    void OpenRoom(RoomInLevel&) override { Platform::Log::Info("Room window asked for; no window is installed"); }
};

class LoggingAnalytics : public IEpisodeAnalytics {
public:
    void ChallengeTimeAdded(int groupIndex, int index) override {
        Platform::Log::Info("Analytics: challenge time added (" + std::to_string(groupIndex) + ", " +
                            std::to_string(index) + ")");
    }
};

struct Installed {
    std::shared_ptr<IEpisodeScreens> screens;
    std::shared_ptr<IEpisodeAnalytics> analytics;
    std::shared_ptr<IHiddenObjectsPanel> panel;
};

Installed& Ports() {
    static Installed installed;
    return installed;
}

}  // namespace

IEpisodeScreens& EpisodePorts::Screens() {
    static LoggingScreens fallback;
    return Ports().screens ? *Ports().screens : fallback;
}

IEpisodeAnalytics& EpisodePorts::Analytics() {
    static LoggingAnalytics fallback;
    return Ports().analytics ? *Ports().analytics : fallback;
}

IHiddenObjectsPanel* EpisodePorts::Panel() { return Ports().panel.get(); }

void EpisodePorts::SetScreens(std::shared_ptr<IEpisodeScreens> screens) { Ports().screens = std::move(screens); }
void EpisodePorts::SetAnalytics(std::shared_ptr<IEpisodeAnalytics> analytics) { Ports().analytics = std::move(analytics); }
void EpisodePorts::SetPanel(std::shared_ptr<IHiddenObjectsPanel> panel) { Ports().panel = std::move(panel); }
void EpisodePorts::Reset() { Ports() = {}; }

}  // namespace Quillmere

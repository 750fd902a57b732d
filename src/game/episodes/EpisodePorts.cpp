/*
 * Supplies defaults for the windows and analytics that only write to the log, and passes each port
 * request on to the service table. The getters that return a reference count on a default being
 * there, while the panel getter returns a pointer that may be null. The setters replace an entry,
 * and Reset clears them through the same setters.
 */
#include "game/episodes/EpisodePorts.h"

#include <string>

#include "game/core/EpisodeData.h"
#include "platform/assets/DataAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

namespace Quillmere {

namespace {

class LoggingScreens : public IEpisodeScreens {
public:
    void OpenStartChallenge(const std::shared_ptr<ChallengeData>& challenge) override {
        // A null challenge is allowed and prints as an empty name between the quotes.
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

}  // namespace

std::shared_ptr<IEpisodeScreens> IEpisodeScreens::CreateDefault() { return std::make_shared<LoggingScreens>(); }
std::shared_ptr<IEpisodeAnalytics> IEpisodeAnalytics::CreateDefault() { return std::make_shared<LoggingAnalytics>(); }

IEpisodeScreens& EpisodePorts::Screens() { return Platform::Services::Get<IEpisodeScreens>(); }
IEpisodeAnalytics& EpisodePorts::Analytics() { return Platform::Services::Get<IEpisodeAnalytics>(); }
// No default: without a panel the collect routine lands objects at once.
IHiddenObjectsPanel* EpisodePorts::Panel() { return Platform::Services::Find<IHiddenObjectsPanel>(); }

// The pointer's type is all that tells Services::Set which port is meant; the interface pointer as
// parameter turns an implementer's own pointer type into the right one first.
void EpisodePorts::SetScreens(std::shared_ptr<IEpisodeScreens> screens) { Platform::Services::Set(std::move(screens)); }
void EpisodePorts::SetAnalytics(std::shared_ptr<IEpisodeAnalytics> analytics) { Platform::Services::Set(std::move(analytics)); }
void EpisodePorts::SetPanel(std::shared_ptr<IHiddenObjectsPanel> panel) { Platform::Services::Set(std::move(panel)); }
// The typed setters matter here: a bare nullptr handed to the table would not say which port to
// clear.
void EpisodePorts::Reset() {
    SetScreens(nullptr);
    SetAnalytics(nullptr);
    SetPanel(nullptr);
}

}  // namespace Quillmere

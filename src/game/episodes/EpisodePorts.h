#pragma once
// What the episodes ask of the parts built on top of them: the hidden-objects panel, the
// in-level windows and analytics. Each port is an interface of the service table
// (Platform::Services) with a default (no panel; windows and reports that only log what was
// asked), so episodes play, and are tested, before those parts exist; the part that implements
// a port installs itself here when it starts. EpisodePorts only forwards to the table.
#include <memory>

#include "game/core/CoreTypes.h"
#include "game/episodes/IHiddenObjectsPanel.h"

namespace Platform {
class DataAsset;
}

namespace Quillmere {

class ChallengeData;
class ChallengeLevelEpisode;
class RoomInLevel;

// Windows the episodes open.
class IEpisodeScreens {
public:
    virtual ~IEpisodeScreens() = default;
    static std::shared_ptr<IEpisodeScreens> CreateDefault();  // logs what was asked
    // The start-challenge window, once a challenge episode is set up.
    virtual void OpenStartChallenge(const std::shared_ptr<ChallengeData>& challenge) = 0;
    // The lose-challenge window, when the countdown drops below one second.
    virtual void OpenLoseChallenge(ChallengeLevelEpisode& episode) = 0;
    // The found-booster window for a tool definition (LevelToolSO) found in the scene.
    virtual void OpenFoundBooster(Platform::DataAsset* tool) = 0;
    // The game canvas's room window with this room.
    virtual void OpenRoom(RoomInLevel& room) = 0;
};

// Episode events for the analytics services.
class IEpisodeAnalytics {
public:
    virtual ~IEpisodeAnalytics() = default;
    static std::shared_ptr<IEpisodeAnalytics> CreateDefault();  // logs the reports
    // A lost challenge continued with extra time after an advertisement.
    virtual void ChallengeTimeAdded(int groupIndex, int index) = 0;
};

class EpisodePorts {
public:
    static IEpisodeScreens& Screens();
    static IEpisodeAnalytics& Analytics();
    // The panel the collect routine talks to; null when none is installed.
    static IHiddenObjectsPanel* Panel();
    // Null puts the default back.
    static void SetScreens(std::shared_ptr<IEpisodeScreens> screens);
    static void SetAnalytics(std::shared_ptr<IEpisodeAnalytics> analytics);
    static void SetPanel(std::shared_ptr<IHiddenObjectsPanel> panel);
    // Every port back to its default.
    static void Reset();
};

}  // namespace Quillmere

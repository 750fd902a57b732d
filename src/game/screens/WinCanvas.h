#pragma once
// Where a won episode's window comes from: the main-episode window, the one for the last
// episode of the last level, and the challenge window. CurrentWindow is the one that fits what
// the level flow is playing. While any of them is open, play is paused (the screens port reports
// a game-locking window). A scene that names a WinCanvas without its windows gets them made in
// code (one main-episode window serves both main-episode cases).
//
// Dump section "win": {"open", "window", "state", "level", "kind" ("carrier" or "challenge"),
// "episode", "found", "all", "buttons": {"continue": {"path", "screen"}, "home": {...}}}
// (buttons while the window shows); a challenge's window also gives "challenge" (the item) and
// "name" (the challenge's name as the window shows it).
#include <memory>
#include <optional>

#include "game/core/SimpleSingleton.h"
#include "game/screens/InLevelScreens.h"
#include "game/screens/WinWindow.h"
#include "platform/services/StateDump.h"

namespace Quillmere {

class WinCanvas : public VeskPack::SimpleSingleton<WinCanvas> {
public:
    QM_TYPE(WinCanvas)

    Platform::Ref<WinWindow> CarrierWindow;
    Platform::Ref<WinWindow> LastCarrierEpisodeWindow;
    Platform::Ref<WinWindow> ChallengeWindow;

    // No level data: the challenge window; a main episode: the main-episode window while the
    // level has a next level, else the last-episode window; otherwise the challenge window.
    WinWindow* CurrentWindow() const;
    // One of the windows is opened or opening.
    bool AnyWindowOpen() const;
    Platform::StateDump::Value DumpState() const;

    void Awake() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    void Build();
    std::shared_ptr<InLevelScreens::Lease> screensLease;
    std::optional<Platform::StateDumpSection> dump;
};

}  // namespace Quillmere

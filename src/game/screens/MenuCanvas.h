#pragma once
// The main menu: a window over the whole screen with two pages, the planets (LevelsCanvas) and
// the challenges (ChallengeLevelsCanvas), and a tab bar at the bottom that switches between
// them (WindowSelector). The level flow opens it on a tab when the player goes to the menu and
// closes it at once when a level starts loading. Tab 1 is the challenges; every other tab (0,
// and the level flow's level tab) is the planets. A scene that names a MenuCanvas without a
// MenuWindow gets one made in code. The developer console's "menu.open [TAB]" opens it.
//
// Dump section "menu": {"open", "state", "tab", "page", "levels": [{"name", "title",
// "available", "episode", "reason", "downloaded", "waitingForPack", "play": {"path", "screen",
// "interactable"}}]}, the play button's path for "press" and its screen point for a tap.
// The menu also registers the section "challenges" (ChallengeDump.h).
#include <memory>
#include <optional>

#include "game/core/SimpleSingleton.h"
#include "game/screens/InLevelScreens.h"
#include "game/screens/WindowSelector.h"
#include "game/ui/Window.h"
#include "platform/services/StateDump.h"

namespace Quillmere {

class LevelsCanvas;
class ChallengeLevelsCanvas;

class MenuCanvas : public VeskPack::SimpleSingleton<MenuCanvas> {
public:
    QM_TYPE(MenuCanvas)

    static constexpr int ChallengesTab = 1;

    Platform::Ref<VeskPack::UI::Window> MenuWindow;
    Platform::Ref<SelectableSystem::WindowSelector> WindowSelector;  // the pages: planets, challenges
    int currentTab = -1;  // the tab asked for or tapped; -1 while the menu is closed

    // The page a tab shows: 1 for the challenges, 0 (the planets) for every other tab.
    static int PageOf(int tabIndex) { return tabIndex == ChallengesTab ? 1 : 0; }
    // The page shown: 0 planets, 1 challenges, -1 none.
    int CurrentPage() const;

    void Open(int tabIndex);
    void Close();
    // Opened or opening.
    bool IsOpen() const;
    LevelsCanvas* Levels() const;
    ChallengeLevelsCanvas* Challenges() const;
    Platform::StateDump::Value DumpState() const;

    void Awake() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    void Build();
    std::shared_ptr<InLevelScreens::Lease> screensLease;
    std::optional<Platform::StateDumpSection> dump;
    std::optional<Platform::StateDumpSection> challengesDump;
    Platform::Subscription tabTapped;
    Platform::Subscription openCommand;  // "menu.open"
};

}  // namespace Quillmere

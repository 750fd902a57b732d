#pragma once
// The main menu: a window over the whole screen with the planets page (LevelsCanvas) on it.
// The level flow opens it on a tab when the player goes to the menu and closes it at once when
// a level starts loading. Pages other than the planets are not built yet: every tab shows the
// planets. A scene that names a MenuCanvas without a MenuWindow gets one made in code. The
// developer console's "menu.open [TAB]" opens it.
//
// Dump section "menu": {"open", "state", "tab", "levels": [{"name", "title", "available",
// "episode", "reason", "downloaded", "waitingForPack", "play": {"path", "screen", "interactable"}}]},
// the play button's path for "press" and its screen point for a tap.
#include <memory>
#include <optional>

#include "game/core/SimpleSingleton.h"
#include "game/screens/InLevelScreens.h"
#include "game/ui/Window.h"
#include "platform/services/StateDump.h"

namespace Quillmere {

class LevelsCanvas;

class MenuCanvas : public VeskPack::SimpleSingleton<MenuCanvas> {
public:
    QM_TYPE(MenuCanvas)

    Platform::Ref<VeskPack::UI::Window> MenuWindow;
    int currentTab = -1;  // the selected tab; -1 while the menu is closed

    void Open(int tabIndex);
    void Close();
    // Opened or opening.
    bool IsOpen() const;
    LevelsCanvas* Levels() const;
    Platform::StateDump::Value DumpState() const;

    void Awake() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    void Build();
    std::shared_ptr<InLevelScreens::Lease> screensLease;
    std::optional<Platform::StateDumpSection> dump;
    Platform::Subscription openCommand;  // "menu.open"
};

}  // namespace Quillmere

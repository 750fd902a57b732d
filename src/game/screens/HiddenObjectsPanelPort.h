#pragma once
// The episode's view of the panel (IHiddenObjectsPanel): it asks whichever panel the game
// canvas shows now, so the collect routine needs no knowledge of the canvas. Without a panel
// there is no objects bar, so found objects are collected at once.
#include <functional>

#include "game/episodes/IHiddenObjectsPanel.h"

namespace Quillmere {

class HiddenObjectsPanel;

class HiddenObjectsPanelPort : public IHiddenObjectsPanel {
public:
    using Provider = std::function<HiddenObjectsPanel*()>;
    explicit HiddenObjectsPanelPort(Provider current) : current(std::move(current)) {}

    bool hiddenObjectsBarEnabled() const override;
    void ShowFieldInScroll(const std::string& spriteID) override;
    Platform::SceneObject* GetField(const std::string& spriteID) override;
    Platform::Routine MoveToField(IHiddenObject& obj, Platform::Ref<Platform::SceneObject> target) override;

private:
    HiddenObjectsPanel* Panel() const;
    Provider current;
};

}  // namespace Quillmere

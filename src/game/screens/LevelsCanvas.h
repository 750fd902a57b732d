#pragma once
// The level menu's page of planets: one PlanetLevelBtn per level of the game manager's list,
// in list order, each with its name, episode number, open or closed state and a Play button.
// This one lays the planets out as a list from the top of the page; the buttons are built on
// the page's second frame (the game manager has linked its levels by then) and refresh when a
// level has loaded, when the player goes back to the menu and whenever the page opens.
#include <vector>

#include "game/screens/LevelBtn.h"
#include "game/ui/WindowSingleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Quillmere {

class LevelsCanvas : public VeskPack::WindowSingleton<LevelsCanvas> {
public:
    QM_TYPE(LevelsCanvas)

    Platform::Ref<Platform::SceneObject> LevelsContainer;  // the list's rectangle
    float MaxRowHeight = 300;
    float RowGap = 24;
    std::vector<Platform::Ref<PlanetLevelBtn>> levels;  // in level order

    // Builds the buttons now when they were not built yet (a no-op after that).
    void InitBtns();
    void UpdateDynamicUI();
    // The button of a level, or null.
    PlanetLevelBtn* ButtonOf(const LevelSO* level) const;

    void OnOpen() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Routine StartUp();
    bool built = false;
    Platform::SubscriptionBag hub;
};

}  // namespace Quillmere

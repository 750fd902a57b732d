/*
 * Builds one planet button per level as a vertical list and keeps the buttons current. StartUp
 * subscribes to level loads, waits a frame and calls InitBtns; opening the page calls it too, and
 * whichever comes first does the building. Later loads refresh only the dynamic part of each
 * button, while opening refreshes everything.
 */
#include "game/screens/LevelsCanvas.h"

#include <algorithm>

#include "game/core/EventsManager.h"
#include "game/core/GameManager.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LevelsCanvas);

void LevelsCanvas::Start() { StartRoutine(StartUp(), "LevelsCanvas.StartUp"); }

Platform::Routine LevelsCanvas::StartUp() {
    if (EventsManager* events = EventsManager::Instance())
        hub += events->LevelLoaded.Add([this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) { UpdateDynamicUI(); });
    co_await Platform::WaitFrames(1);
    InitBtns();
}

void LevelsCanvas::OnDestroy() { hub.Clear(); }

void LevelsCanvas::InitBtns() {
    if (built) return;
    GameManager* game = GameManager::Instance();
    Platform::SceneObject* container = LevelsContainer.Get();
    if (!game || !container) return;
    // Set only once both the manager and the container are there, so a call that came too early
    // can be repeated.
    built = true;
    std::vector<LevelSO*> list;
    for (LevelSO* level : game->Levels)
        if (level) list.push_back(level);
    if (list.empty()) return;
    Platform::RectTransform* rect = container->GetRectTransform();
    float room = rect ? rect->Size().y : MaxRowHeight * static_cast<float>(list.size());
    // Rows shrink to fit the container. With 1000 units for 4 levels the step is min(300 + 24,
    // 250) = 250, so each button is 226 high and the third sits at -500. Null levels were dropped
    // above, so they leave no gaps.
    float step = std::min(MaxRowHeight + RowGap, room / static_cast<float>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        PlanetLevelBtn* button = PlanetLevelBtn::Build(*container, list[i]->AssetName(), step - RowGap);
        if (auto* rt = button->Object().GetRectTransform()) rt->anchoredPosition = {0, -step * static_cast<float>(i)};
        button->Init(list[i], std::make_shared<CarrierData>());
        levels.emplace_back(button);
    }
}

void LevelsCanvas::UpdateDynamicUI() {
    for (auto& b : levels)
        if (PlanetLevelBtn* button = b.Get()) button->UpdateDynamicUI();
}

void LevelsCanvas::OnOpen() {
    InitBtns();
    for (auto& b : levels)
        if (PlanetLevelBtn* button = b.Get()) button->UpdateAllUI();
}

PlanetLevelBtn* LevelsCanvas::ButtonOf(const LevelSO* level) const {
    for (auto& b : levels)
        if (PlanetLevelBtn* button = b.Get(); button && button->level == level) return button;
    return nullptr;
}

void LevelsCanvas::Describe(Platform::FieldVisitor& f) {
    f("LevelsContainer", LevelsContainer);
    f("MaxRowHeight", MaxRowHeight);
    f("RowGap", RowGap);
}

}  // namespace Quillmere

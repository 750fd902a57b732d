#pragma once
// The list of things to find at the bottom of a running level, and the base of its two kinds:
// the main-episode panel (entries per kind, the title, the progress bar) and the challenge
// panel (no entries, a countdown). The game canvas activates one of them per level load.
//
// While enabled it listens to LevelLoaded (rebuild the entries in a fresh random order, refresh
// the bar, slide in) and HiddenObjectCollected (bar and order). Entries are reused across loads:
// only missing ones are made from FieldPrefab, surplus ones destroyed. Complete entries move
// behind the incomplete ones, which keep their order. The flight of a found object into its
// entry uses MoveSettings.
#include <memory>
#include <string>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/core/EpisodeData.h"
#include "game/screens/HiddenObjectField.h"
#include "game/screens/HiddenObjectMoveSettings.h"
#include "game/screens/ProgressBar.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class Level;
class LevelSO;

class HiddenObjectsPanel : public Platform::Component {
public:
    QM_TYPE(HiddenObjectsPanel)

    Platform::Ref<Platform::Text> NameText;
    Platform::Ref<Platform::Component> SideAppearPanel;
    Platform::Ref<Platform::SceneObject> Folder;
    Platform::Ref<HiddenObjectField> FieldPrefab;
    Platform::Ref<Platform::LayoutGroup> SLayoutGroup;
    Platform::Ref<Platform::ScrollRect> ScrollRect;
    float AutoMoveRectSpeed = 2;
    Platform::AnimationCurve MoveCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Platform::Ref<ProgressBar> CollectedBar;
    HiddenObjectMoveSettings* MoveSettings = nullptr;
    std::vector<Platform::Ref<HiddenObjectField>> spawnedFields;
    Platform::RoutineHandle scrollCor;

    virtual bool hiddenObjectsBarEnabled() const { return true; }
    virtual void OnLevelLoaded(LevelSO* level, Level* scene, const std::shared_ptr<EpisodeData>& data);
    virtual void OnObjectCollected(const SpritePtr& sprite);
    virtual void UpdateCollectedBar();
    virtual void InitFields();
    virtual void ShowFieldInScroll(const std::string& spriteID);
    // The first entry of this kind, or null (logged "No field with ID:").
    virtual HiddenObjectField* GetField(const std::string& byID);
    void SortFields();

    // The entries that are still there, in display order.
    std::vector<HiddenObjectField*> Fields() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(Platform::FieldVisitor& f) override;

protected:
    static Level* CurrentLevel();

private:
    Platform::SubscriptionBag hub;
};

}  // namespace Quillmere

#pragma once
// The root of a level's scene: the illustration's bounds and the templates of every episode
// that can be played on it (carrier episodes in play order, one challenge episode per challenge
// item kind). Init, called by the level manager with the level definition and the episode
// descriptor, replaces the episode shown by a new instance of the right template. The level
// also runs the collect routine of a tapped hidden object:
//   WillCollected -> HiddenObjectWillCollected -> item pop-up -> [panel scroll + flight]
//   -> Collected -> HiddenObjectCollected (the level manager then checks for the win)
// The flight runs only when the installed panel shows an objects bar and has an entry for the
// object's kind (EpisodePorts::Panel); otherwise the object is collected at once.
#include <memory>
#include <string>
#include <vector>

#include "game/core/EpisodeData.h"
#include "game/core/ILevelScene.h"
#include "game/core/LevelSO.h"
#include "game/episodes/InterfaceRef.h"
#include "platform/assets/AssetRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collider2D.h"
#include "platform/services/StateDumpSection.h"

namespace Quillmere {

class IHiddenObject;
class HiddenObjectBehaviour;
class LevelEpisode;

class Level : public Platform::Component, public ILevelScene {
public:
    QM_TYPE(Level)

    Platform::Ref<Platform::BoxCollider2D> Bounds;
    std::vector<Platform::TemplateRef> CarrierPrefabs;    // CarrierLevelEpisode templates
    std::vector<Platform::TemplateRef> ChallengePrefabs;  // ChallengeLevelEpisode templates
    std::string LowVisibilityVideo;                           // video clip resource name

    LevelSO* So() const { return so; }
    LevelEpisode* CurrentEpisode() const { return currentEpisode.Get(); }
    // Seconds since the current episode was created; grows every frame, paused or not.
    float CurrentLiveTime() const { return currentLiveTime; }

    // ILevelScene
    // False (logged) without a level definition, or when no template serves the descriptor.
    bool Init(LevelSO* levelSO, std::shared_ptr<EpisodeData> data) override;
    // Collected / all objects of the current episode; NaN without objects (never a win).
    float ObjectsProgress() const override;
    void SaveEpisodeState() override;
    void SetEpisodeStarted() override;

    void CollectHiddenObject(IHiddenObject* obj);
    int CollectedObjectCount() const;
    int AllObjectCount() const;
    std::vector<HiddenObjectBehaviour*> AvailableObjects() const;
    // The carrier template the counter designates: the wrap rule with n = CarrierPrefabs
    // count (not EpisodesCount) and r = RepeatEpisodesAt.
    int CarrierEpisodeIndex() const;
    // The position in ChallengePrefabs of the template serving this item kind; -1 when none does.
    int ChallengeTemplateIndex(const std::string& itemName) const;
    Platform::Rect GetBounds() const;

    // The level that owns a component: its parent level, else the level manager's current one
    // (objects of a room view sit under the room window while it is open).
    static Level* Of(const Platform::Component& component);

    void Awake() override;
    void Update() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Routine CollectRoutine(InterfaceRef<IHiddenObject> obj, bool flies);
    const Platform::Template* FindChallengeTemplate(const std::string& itemName) const;
    LevelEpisode* CreateEpisode(const Platform::Template& t);

    LevelSO* so = nullptr;
    Platform::Ref<LevelEpisode> currentEpisode;
    float currentLiveTime = 0;
    // "episode" and "objects" of the driver's dump: the level manager's current level and episode.
    Platform::StateDumpSection episodeDump;
    Platform::StateDumpSection objectsDump;
    Platform::StateDumpSection interactivesDump;
};

}  // namespace Quillmere

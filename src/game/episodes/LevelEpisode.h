#pragma once
// The root of an episode template and of its instance: it owns the episode's hidden objects,
// grouped by kind (HiddenObjects), and every tappable thing of the episode (Interactives, split
// into those in the scene and those inside room views). Both lists are built by the authoring
// steps FindHiddenObjects and FindInteractives when the template document is loaded or copied,
// and used as built at run time. The level creates one instance per episode played and calls
// Init; the episode counts progress and refreshes its names when the language changes.
//
// Later parts attach on the same root: the cluster system (IEpisodeClasterSystem, initialised
// by AfterInit) and low visibility (IEpisodeLowVisibility); spawners (IKindSpawner) are grouped
// with the kinds of their objects. See EpisodeSeams.h.
#include <memory>
#include <vector>

#include "game/core/EpisodeData.h"
#include "game/episodes/EpisodeSeams.h"
#include "game/episodes/HiddenObjectViewer.h"
#include "game/episodes/IInteractive.h"
#include "game/episodes/InterfaceRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Quillmere {

class HiddenObjectBehaviour;
class SpriteHiddenObject;
class Level;

class LevelEpisode : public Platform::Component {
public:
    QM_TYPE(LevelEpisode)
    using HiddenObjectViewer = Quillmere::HiddenObjectViewer;

    std::vector<HiddenObjectViewer> HiddenObjects;
    bool isStarted = false;
    std::vector<InterfaceRef<IInteractive>> Interactives;
    std::vector<InterfaceRef<IInteractive>> LevelInteractives;
    std::vector<InterfaceRef<IInteractive>> RoomInteractives;
    int AvailableObjectsCountCache = -1;

    IEpisodeClasterSystem* EpisodeClasterSystem();
    // None whenever low visibility is switched off, without looking the component up.
    IEpisodeLowVisibility* EpisodeLowVisibility();
    Level* ConnectedLevel() const { return connectedLevel.Get(); }

    virtual void Init(Level& level, const std::shared_ptr<EpisodeData>& data);
    // Init() on every hidden object, then on the kind's spawners, kind by kind.
    void InitHiddenObjects();
    void AfterInit();

    // Authoring steps, run by OnAfterLoad.
    void FindHiddenObjects();
    void FindInteractives();
    // The kind with this sprite name, or null.
    HiddenObjectViewer* FindKind(const std::string& spriteName);

    int CollectedObjectCount() const;
    int AllObjectCount() const;
    float ObjectsProgress() const;
    std::vector<HiddenObjectBehaviour*> AvailableObjects() const;
    std::vector<SpriteHiddenObject*> DefaultAvailableSpriteObjects() const;
    std::vector<SpriteHiddenObject*> AllSpriteObjects() const;

    void OnAfterLoad() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void OnLocalizationChanged();
    virtual void OnHiddenObjectCollect(const SpritePtr& sprite);
    int CountAvailable() const;

    Platform::Ref<Level> connectedLevel;

private:
    void RefreshLocalizedNames();
    bool clasterLookedUp = false;
    bool lowVisibilityLookedUp = false;
    InterfaceRef<IEpisodeClasterSystem> _episodeClasterSystem;
    InterfaceRef<IEpisodeLowVisibility> _episodeLowVisibility;
    Platform::Subscription collectedSubscription;
    Platform::Subscription languageSubscription;
};

}  // namespace Quillmere

/*
 * Sorts an episode's hidden objects into kinds by sprite name, attaches spawners to those kinds,
 * and keeps counts and localized names for them. OnAfterLoad builds the lists, and Init later
 * walks them to start objects and spawners, so whatever is missing from the lists is not started.
 * AfterInit then takes the first count of available objects. While the episode is enabled,
 * collection events renew that count and language changes renew the names.
 */
#include "game/episodes/LevelEpisode.h"

#include "game/core/EventsManager.h"
#include "game/episodes/HiddenObjectBehaviour.h"
#include "game/episodes/Level.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Services.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LevelEpisode);

namespace {
// One switch shared by all episodes, not a setting of a single one.
bool lowVisibilitySwitchedOn = true;
// The remote configuration sets the switch for one run; the next run starts switched on.
QM_SERVICE_RESET("low visibility switch", [] { lowVisibilitySwitchedOn = true; });
}
bool IEpisodeLowVisibility::SwitchedOn() { return lowVisibilitySwitchedOn; }
void IEpisodeLowVisibility::SetSwitchedOn(bool on) { lowVisibilitySwitchedOn = on; }
// A negative timer is shown as zero and fractions are cut off: 125.7 gives 2 minutes and 5
// seconds, so "02:05". There is no hour part, so 3600 becomes "60:00".
std::string IEpisodeLowVisibility::timerText() const {
    float t = timer() > 0 ? timer() : 0;
    int minutes = static_cast<int>(t / 60);
    int seconds = static_cast<int>(t - static_cast<float>(minutes) * 60);
    return Platform::Format("{0:00}:{1:00}", minutes, seconds);
}

// The separate flag lets a null result be remembered too; otherwise an episode without the
// component would search again on each call. A component added after the first call is not
// noticed.
IEpisodeClasterSystem* LevelEpisode::EpisodeClasterSystem() {
    if (!clasterLookedUp) {
        clasterLookedUp = true;
        _episodeClasterSystem = GetComponent<IEpisodeClasterSystem>();
    }
    return _episodeClasterSystem.Get();
}

IEpisodeLowVisibility* LevelEpisode::EpisodeLowVisibility() {
    // The switch is tested ahead of the cached lookup, so turning it off or on takes effect at the
    // next call.
    if (!IEpisodeLowVisibility::SwitchedOn()) return nullptr;
    if (!lowVisibilityLookedUp) {
        lowVisibilityLookedUp = true;
        _episodeLowVisibility = GetComponent<IEpisodeLowVisibility>();
    }
    return _episodeLowVisibility.Get();
}

void LevelEpisode::Init(Level& level, const std::shared_ptr<EpisodeData>&) {
    // The level is stored before activation and before the objects' Init, so code run by either
    // can already read it.
    connectedLevel = &level;
    Object().SetActive(true);
    InitHiddenObjects();
}

// Within a kind the objects come first, so its spawners find them with a state already set.
// Objects of later kinds are not yet initialised when an earlier kind's spawners run.
void LevelEpisode::InitHiddenObjects() {
    for (auto& kind : HiddenObjects) {
        for (auto& o : kind.HiddenObjects)
            if (o) o->Init();
        for (auto* list : {&kind.OnceSpawners, &kind.LogicTaskSpawners, &kind.MultiSpawners})
            for (auto& s : *list)
                if (s) s->Init();
    }
}

void LevelEpisode::AfterInit() {
    AvailableObjectsCountCache = CountAvailable();
    if (IEpisodeClasterSystem* claster = EpisodeClasterSystem()) claster->Init();
}

// The pointer leads into HiddenObjects, so it should not be held while kinds are being added to
// the list.
HiddenObjectViewer* LevelEpisode::FindKind(const std::string& spriteName) {
    for (auto& kind : HiddenObjects)
        if (kind.SpriteName() == spriteName) return &kind;
    return nullptr;
}

// Rebuilds all kinds from the scene. Objects with the sprites "cup", "key", "cup" give two kinds,
// named "cup : <2>" and "key : <1>".
void LevelEpisode::FindHiddenObjects() {
    HiddenObjects.clear();
    for (HiddenObjectBehaviour* o : Object().GetComponentsInChildren<HiddenObjectBehaviour>(true)) {
        std::string spriteName = o->SpriteID();
        HiddenObjectViewer* kind = FindKind(spriteName);
        if (!kind) {
            HiddenObjects.emplace_back();
            kind = &HiddenObjects.back();
            // The first object's sprite gives the kind its key; without it FindKind would not
            // match the next object of the same name.
            kind->Sprite = o->GetSprite();
        }
        kind->HiddenObjects.emplace_back(o);
        kind->name = spriteName + " : <" + std::to_string(kind->HiddenObjects.size()) + ">";
    }
    // Once- and logic-task spawners first, then multi-spawners, each in scene order.
    auto spawners = Object().GetComponentsInChildren<IKindSpawner>(true);
    for (bool multi : {false, true}) {
        for (IKindSpawner* s : spawners) {
            if ((s->SpawnerKind() == IKindSpawner::Kinds::Multi) != multi) continue;
            HiddenObjectBehaviour* object = s->KindObject();
            // A spawner without an object gets the key " ", and so joins the kind of objects
            // without a sprite if there is one.
            std::string spriteName = object ? object->SpriteID() : std::string(" ");
            HiddenObjectViewer* kind = FindKind(spriteName);
            if (!kind) {
                Platform::Log::Error("Place with sprite name:" + spriteName + " is null. what???");
                // A spawner skipped here is in no list, so InitHiddenObjects does not initialise
                // it.
                continue;
            }
            switch (s->SpawnerKind()) {
                case IKindSpawner::Kinds::Once: kind->OnceSpawners.emplace_back(s); break;
                case IKindSpawner::Kinds::LogicTask: kind->LogicTaskSpawners.emplace_back(s); break;
                case IKindSpawner::Kinds::Multi: kind->MultiSpawners.emplace_back(s); break;
            }
        }
    }
}

// Each interactive is listed twice: once in Interactives, and once in the room or level list
// depending on whether its object has a RectTransform.
void LevelEpisode::FindInteractives() {
    Interactives.clear();
    LevelInteractives.clear();
    RoomInteractives.clear();
    for (IInteractive* i : Object().GetComponentsInChildren<IInteractive>(true)) {
        Interactives.emplace_back(i);
        if (i->GetTransform().Object().GetRectTransform()) RoomInteractives.emplace_back(i);
        else LevelInteractives.emplace_back(i);
    }
}

int LevelEpisode::CollectedObjectCount() const {
    int n = 0;
    for (auto& kind : HiddenObjects) n += kind.CollectedObjectCount();
    return n;
}

int LevelEpisode::AllObjectCount() const {
    int n = 0;
    for (auto& kind : HiddenObjects) n += kind.AllObjects();
    return n;
}

float LevelEpisode::ObjectsProgress() const {
    // Both counts are converted before dividing, since integer division would turn 3 of 12 into 0
    // instead of 0.25. With no objects, 0/0 gives NaN.
    return static_cast<float>(CollectedObjectCount()) / static_cast<float>(AllObjectCount());
}

int LevelEpisode::CountAvailable() const {
    int n = 0;
    for (auto& kind : HiddenObjects) n += kind.AvailableObjectCount();
    return n;
}

std::vector<HiddenObjectBehaviour*> LevelEpisode::AvailableObjects() const {
    std::vector<HiddenObjectBehaviour*> out;
    for (auto& kind : HiddenObjects)
        for (HiddenObjectBehaviour* o : kind.AvailableObjects()) out.push_back(o);
    return out;
}

std::vector<SpriteHiddenObject*> LevelEpisode::DefaultAvailableSpriteObjects() const {
    std::vector<SpriteHiddenObject*> out;
    for (SpriteHiddenObject* o : AllSpriteObjects())
        if (o->defaultState == HiddenObjectStates::Available) out.push_back(o);
    return out;
}

std::vector<SpriteHiddenObject*> LevelEpisode::AllSpriteObjects() const {
    std::vector<SpriteHiddenObject*> out;
    for (auto& kind : HiddenObjects)
        for (auto& o : kind.HiddenObjects)
            if (auto* s = dynamic_cast<SpriteHiddenObject*>(o.Get())) out.push_back(s);
    return out;
}

void LevelEpisode::OnAfterLoad() {
    FindHiddenObjects();
    FindInteractives();
}

void LevelEpisode::OnEnable() {
    collectedSubscription = EventsManager::Instance()->HiddenObjectCollected.Add(
        [this](const SpritePtr& sprite) { OnHiddenObjectCollect(sprite); });
    // The language may have changed while the episode was disabled and not subscribed, so the
    // names are renewed on each enable.
    RefreshLocalizedNames();
    languageSubscription = Platform::Localization::Current().LanguageChanged.Add([this] { OnLocalizationChanged(); });
}

// Both handlers capture this, so the subscriptions must end here; otherwise an event could call
// into an episode that is disabled or gone.
void LevelEpisode::OnDisable() {
    collectedSubscription.Reset();
    languageSubscription.Reset();
}

void LevelEpisode::OnLocalizationChanged() { RefreshLocalizedNames(); }

// The count is taken anew over all kinds instead of being reduced by one, so the sprite is not
// needed.
void LevelEpisode::OnHiddenObjectCollect(const SpritePtr&) { AvailableObjectsCountCache = CountAvailable(); }

void LevelEpisode::RefreshLocalizedNames() {
    // The names are overwritten at once, not cleared, so localizedName finds the new text without
    // computing it.
    for (auto& kind : HiddenObjects) kind.cachedLocalizedName = kind.GetLocalizedName();
}

}  // namespace Quillmere

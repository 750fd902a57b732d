/*
 * Runs one episode at a time on a level and takes tapped objects through collection. Init discards
 * the old episode, picks a template from the descriptor's type, instantiates it and hands control
 * to the new episode. CollectHiddenObject marks the object and starts CollectRoutine, which can
 * outlive the episode it began in and therefore rechecks its object. Counts and progress are
 * forwarded to the current episode, with fallbacks when there is none. The dump functions at the
 * end find their level through the level manager instead of a particular instance.
 */
#include "game/episodes/Level.h"

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include <limits>

#include "game/episodes/CarrierLevelEpisode.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/episodes/EpisodePorts.h"
#include "game/episodes/HiddenObjectBehaviour.h"
#include "game/episodes/IInteractive.h"
#include "game/episodes/LevelEpisode.h"
#include "platform/assets/Document.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/StateDump.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(Level);

using States = HiddenObjectStates;

bool Level::Init(LevelSO* levelSO, std::shared_ptr<EpisodeData> data) {
    so = levelSO;
    // The old episode goes before anything is validated, so each failure below leaves the level
    // with no current episode instead of the previous one.
    if (LevelEpisode* old = currentEpisode.Get()) Platform::Destroy(&old->Object());
    currentEpisode = nullptr;
    currentLiveTime = 0;
    if (!so) {
        Platform::Log::Error("Level \"" + Object().Name() + "\" was initialised without a level definition");
        return false;
    }
    // The descriptor's dynamic type selects the branch. A null descriptor fails both casts and
    // ends at the error at the bottom.
    if (auto challenge = std::dynamic_pointer_cast<ChallengeData>(data)) {
        const Platform::Template* t = FindChallengeTemplate(challenge->ItemName);
        if (!t) {
            Platform::Log::Error("Level \"" + so->ID() + "\" has no challenge episode for item \"" + challenge->ItemName + "\"");
            return false;
        }
        LevelEpisode* episode = CreateEpisode(*t);
        if (!episode) return false;
        episode->Init(*this, data);
        // The start screen is opened after the episode's Init, so the episode is already set up
        // when the screen appears.
        EpisodePorts::Screens().OpenStartChallenge(challenge);
        return true;
    }
    if (std::dynamic_pointer_cast<CarrierData>(data)) {
        int index = CarrierEpisodeIndex();
        // With an empty CarrierPrefabs list the size test rejects every index from 0 up, and the
        // negative test catches the -1 of a missing definition. A slot inside the range may still
        // hold no template, hence the last test.
        if (index < 0 || index >= static_cast<int>(CarrierPrefabs.size()) || !CarrierPrefabs[index]) {
            Platform::Log::Error("Level \"" + so->ID() + "\" has no carrier episode template " + std::to_string(index));
            return false;
        }
        LevelEpisode* episode = CreateEpisode(*CarrierPrefabs[index]);
        if (!episode) return false;
        episode->Init(*this, data);
        return true;
    }
    Platform::Log::Error("Level \"" + so->ID() + "\" was given no episode descriptor");
    return false;
}

// Instantiates the template under this level and records the result in currentEpisode, which is
// therefore set before the caller runs the episode's Init. A copy without a LevelEpisode on its
// root is destroyed, so it does not linger in the scene, and the caller gets null.
LevelEpisode* Level::CreateEpisode(const Platform::Template& t) {
    Platform::SceneObject* copy = Platform::Instantiate(t, &Object());
    LevelEpisode* episode = copy ? copy->GetComponent<LevelEpisode>() : nullptr;
    if (copy && !episode) {
        Platform::Log::Error("Episode template \"" + t.name + "\" has no LevelEpisode on its root");
        Platform::Destroy(copy);
    }
    currentEpisode = episode;
    return episode;
}

// The first matching template wins, and empty slots keep their place in the numbering. With slots
// of nothing, "Coin" and "Key", a search for "Key" returns 2.
int Level::ChallengeTemplateIndex(const std::string& itemName) const {
    // The template's root component says which item it serves; read without building it. Fields
    // of the wrong kind (a number for a name) serve no item.
    for (size_t i = 0; i < ChallengePrefabs.size(); ++i) {
        const Platform::Template* t = ChallengePrefabs[i];
        if (!t) continue;
        auto components = t->root.find("components");
        if (components == t->root.end() || !components->is_array()) continue;
        for (auto& c : *components) {
            if (!c.is_object()) continue;
            auto type = c.find("type");
            if (type == c.end() || !type->is_string() || type->get<std::string>() != ChallengeLevelEpisode::StaticTypeName)
                continue;
            auto name = c.find("ItemName");
            if (name != c.end() && name->is_string() && name->get<std::string>() == itemName) return static_cast<int>(i);
        }
    }
    return -1;
}

const Platform::Template* Level::FindChallengeTemplate(const std::string& itemName) const {
    int index = ChallengeTemplateIndex(itemName);
    return index < 0 ? nullptr : ChallengePrefabs[index];
}

void Level::CollectHiddenObject(IHiddenObject* obj) {
    if (!obj) return;
    // The state changes before the routine starts, so WillOrAlreadyCollectedObjectCount includes
    // the object while it is still in flight.
    obj->SetState(States::WillCollected);
    IHiddenObjectsPanel* panel = EpisodePorts::Panel();
    // Whether the object flies is decided here, once. A bar that is enabled later does not add a
    // flight to a collection already begun.
    bool flies = panel && panel->hiddenObjectsBarEnabled();
    StartRoutine(CollectRoutine(InterfaceRef<IHiddenObject>(obj), flies), "CollectHiddenObject");
}

Platform::Routine Level::CollectRoutine(InterfaceRef<IHiddenObject> obj, bool flies) {
    // The sprite is read once, so both events and the pop-up refer to the same one.
    SpritePtr sprite = obj->GetSprite();
    EventsManager::Instance()->HiddenObjectWillCollected.Raise(sprite);
    // Listeners of the event above run arbitrary code and may have destroyed the object, so the
    // reference is tested again before use.
    if (!obj) co_return;
    if (LevelManager* manager = LevelManager::Instance()) manager->ShowItemPopUp(sprite, &obj->transform().Object());
    if (flies) {
        // The panel may have gone meanwhile; an object whose kind has no entry lands at once.
        IHiddenObjectsPanel* panel = EpisodePorts::Panel();
        std::string id = obj->SpriteID();
        Platform::SceneObject* field = nullptr;
        if (panel) {
            panel->ShowFieldInScroll(id);
            field = panel->GetField(id);
        }
        // The routine resumes when the flight has finished. Without a field there is no wait, and
        // the object goes straight on to Collected. The target is passed as a Ref because the
        // entry may disappear during the flight.
        if (field) co_await panel->MoveToField(*obj.Get(), Platform::Ref<Platform::SceneObject>(field));
    }
    // The episode may have been replaced during the flight: nothing left to collect.
    if (!obj) co_return;
    // The state must be Collected before the event is raised, because listeners count collected
    // objects. With ten objects and this one the last, ObjectsProgress gives 0.9 before this line
    // and 1.0 after it.
    obj->SetState(States::Collected);
    EventsManager::Instance()->HiddenObjectCollected.Raise(sprite);
}

int Level::CollectedObjectCount() const { return currentEpisode ? currentEpisode->CollectedObjectCount() : 0; }
int Level::AllObjectCount() const { return currentEpisode ? currentEpisode->AllObjectCount() : 0; }
// NaN compares false with every number, so a test such as progress >= 1 fails when there is no
// episode, and so does progress < 1.
float Level::ObjectsProgress() const {
    return currentEpisode ? currentEpisode->ObjectsProgress() : std::numeric_limits<float>::quiet_NaN();
}

void Level::SaveEpisodeState() {
    // Only carrier episodes are saved. For a challenge, or with no episode, the cast gives null
    // and the call does nothing.
    if (auto* carrier = dynamic_cast<CarrierLevelEpisode*>(currentEpisode.Get())) carrier->Save();
}

void Level::SetEpisodeStarted() {
    if (LevelEpisode* episode = currentEpisode.Get()) episode->isStarted = true;
}

// The pointers are plain ones into the current episode, so they must not be kept across an Init,
// which destroys that episode.
std::vector<HiddenObjectBehaviour*> Level::AvailableObjects() const {
    return currentEpisode ? currentEpisode->AvailableObjects() : std::vector<HiddenObjectBehaviour*>{};
}

// Computed afresh from the level definition on each call, so the result follows the episode
// counter and is not a record of which template was instantiated.
int Level::CarrierEpisodeIndex() const {
    if (!so) return -1;
    return LevelSO::WrapEpisodeIndex(so->CurrentEpisode(), static_cast<int>(CarrierPrefabs.size()),
                                     so->RepeatEpisodesAt);
}

// A default Rect is returned when no collider is assigned, so callers cannot tell that case from
// the value's type.
Platform::Rect Level::GetBounds() const {
    Platform::BoxCollider2D* bounds = Bounds.Get();
    return bounds ? bounds->WorldBounds() : Platform::Rect{};
}

// Callers must handle null: it is returned when there is no parent level and the manager is absent
// or its current level is not a Level.
Level* Level::Of(const Platform::Component& component) {
    if (Level* parent = component.GetComponentInParent<Level>()) return parent;
    LevelManager* manager = LevelManager::Instance();
    return manager ? dynamic_cast<Level*>(manager->currentLevel()) : nullptr;
}

namespace {
using DumpValue = Platform::StateDump::Value;

// The level manager's current level and its live episode (what the dump describes).
Level* DumpedLevel() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? dynamic_cast<Level*>(manager->currentLevel()) : nullptr;
}
LevelEpisode* DumpedEpisode() {
    Level* level = DumpedLevel();
    LevelEpisode* episode = level ? level->CurrentEpisode() : nullptr;
    // A reference can still yield a component already marked as destroyed, so both conditions are
    // tested before the dump reads from it.
    return episode && !episode->IsDestroyed() ? episode : nullptr;
}

// {"kind":"carrier"|"challenge","template":i,"collected":c,"all":a}, null without an episode.
DumpValue DumpEpisodeState() {
    Level* level = DumpedLevel();
    LevelEpisode* episode = DumpedEpisode();
    if (!level || !episode) return nullptr;
    DumpValue out = DumpValue::object();
    // The else branch takes everything that is not a ChallengeLevelEpisode, so a new episode type
    // would be reported as "carrier" until it gets its own case.
    if (auto* challenge = dynamic_cast<ChallengeLevelEpisode*>(episode)) {
        out["kind"] = "challenge";
        out["template"] = level->ChallengeTemplateIndex(challenge->ItemName);
    } else {
        out["kind"] = "carrier";
        out["template"] = level->CarrierEpisodeIndex();
    }
    out["collected"] = episode->CollectedObjectCount();
    out["all"] = episode->AllObjectCount();
    // The smoke of a low-visibility episode, as the countdown shows it (null without smoke).
    if (auto* smoke = episode->GetComponent<IEpisodeLowVisibility>())
        out["smoke"] = DumpValue{{"on", smoke->isSmokeActivated()}, {"timer", smoke->timerText()},
                                 {"switchedOn", IEpisodeLowVisibility::SwitchedOn()}};
    else
        out["smoke"] = nullptr;
    return out;
}

// Every hidden object of the episode: {"path","sprite","state","active"}.
DumpValue DumpObjectStates() {
    DumpValue list = DumpValue::array();
    LevelEpisode* episode = DumpedEpisode();
    if (!episode) return list;
    for (const HiddenObjectViewer& kind : episode->HiddenObjects) {
        for (const auto& ref : kind.HiddenObjects) {
            HiddenObjectBehaviour* o = ref.Get();
            if (!o || o->IsDestroyed()) continue;
            // EnumName can give null for a value without a name; the state is then written as its
            // number.
            const char* state = Platform::EnumName(o->CurrentState());
            list.push_back(DumpValue{{"path", o->Object().Path()},
                                     {"sprite", o->SpriteID()},
                                     {"state", state ? DumpValue(state) : DumpValue(static_cast<int>(o->CurrentState()))},
                                     {"active", o->Object().IsActiveInHierarchy()}});
        }
    }
    return list;
}

// The episode's other tappable things that a player sees (props that give up objects, doors):
// {"path","kind","tappable","active"}; "tappable" turns false once a prop has given up its object.
DumpValue DumpInteractiveStates() {
    DumpValue list = DumpValue::array();
    LevelEpisode* episode = DumpedEpisode();
    if (!episode) return list;
    for (const auto& ref : episode->Interactives) {
        IInteractive* interactive = ref.Get();
        Platform::Component* component = ref.GetComponent();
        // Hidden objects are listed under "objects".
        if (!interactive || !component || dynamic_cast<HiddenObjectBehaviour*>(component)) continue;
        list.push_back(DumpValue{{"path", component->Object().Path()},
                                 {"kind", std::string(component->TypeName())},
                                 {"tappable", interactive->IsActive()},
                                 {"active", component->Object().IsActiveInHierarchy()}});
    }
    return list;
}
}  // namespace

void Level::Awake() {
    // The sections are kept in members, so they last as long as this level component.
    episodeDump = Platform::StateDumpSection("episode", DumpEpisodeState);
    objectsDump = Platform::StateDumpSection("objects", DumpObjectStates);
    interactivesDump = Platform::StateDumpSection("interactives", DumpInteractiveStates);
}

// Init sets the timer back to zero, so time counted before an episode exists is dropped.
void Level::Update() { currentLiveTime += Platform::Time::DeltaTime(); }

// Only the configured fields are visited. The definition, current episode and live time are left
// out because Init sets them at run time.
void Level::Describe(Platform::FieldVisitor& f) {
    f("Bounds", Bounds);
    f("CarrierPrefabs", CarrierPrefabs);
    f("ChallengePrefabs", ChallengePrefabs);
    f("LowVisibilityVideo", LowVisibilityVideo);
}

}  // namespace Quillmere

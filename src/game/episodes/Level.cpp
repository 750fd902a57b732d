#include "game/episodes/Level.h"

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include <limits>

#include "game/episodes/CarrierLevelEpisode.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/episodes/EpisodePorts.h"
#include "game/episodes/HiddenObjectBehaviour.h"
#include "game/episodes/LevelEpisode.h"
#include "platform/assets/Document.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(Level);

using States = HiddenObjectStates;

void Level::Init(LevelSO* levelSO, std::shared_ptr<EpisodeData> data) {
    so = levelSO;
    if (LevelEpisode* old = currentEpisode.Get()) Platform::Destroy(&old->Object());
    currentEpisode = nullptr;
    if (!so) {
        Platform::Log::Error("Level \"" + Object().Name() + "\" was initialised without a level definition");
    } else if (std::dynamic_pointer_cast<ChallengeData>(data)) {
        auto challenge = std::static_pointer_cast<ChallengeData>(data);
        if (const Platform::Template* t = FindChallengeTemplate(challenge->ItemName)) {
            if (LevelEpisode* episode = CreateEpisode(*t)) {
                episode->Init(*this, data);
                EpisodePorts::Screens().OpenStartChallenge(challenge);
            }
        } else {
            Platform::Log::Error("Level \"" + so->ID() + "\" has no challenge episode for item \"" +
                                 challenge->ItemName + "\"");
        }
    } else if (std::dynamic_pointer_cast<CarrierData>(data)) {
        int index = CarrierEpisodeIndex();
        if (index < 0 || index >= static_cast<int>(CarrierPrefabs.size()) || !CarrierPrefabs[index]) {
            Platform::Log::Error("Level \"" + so->ID() + "\" has no carrier episode template " + std::to_string(index));
        } else if (LevelEpisode* episode = CreateEpisode(*CarrierPrefabs[index])) {
            episode->Init(*this, data);
        }
    }
    currentLiveTime = 0;
}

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

const Platform::Template* Level::FindChallengeTemplate(const std::string& itemName) const {
    // The template's root component says which item it serves; read without building it.
    for (const Platform::Template* t : ChallengePrefabs) {
        if (!t) continue;
        auto components = t->root.find("components");
        if (components == t->root.end() || !components->is_array()) continue;
        for (auto& c : *components) {
            if (c.value("type", "") != ChallengeLevelEpisode::StaticTypeName) continue;
            auto name = c.find("ItemName");
            if (name != c.end() && name->is_string() && name->get<std::string>() == itemName) return t;
        }
    }
    return nullptr;
}

void Level::CollectHiddenObject(IHiddenObject* obj) {
    if (!obj) return;
    obj->SetState(States::WillCollected);
    IHiddenObjectsPanel* panel = EpisodePorts::Panel();
    bool flies = panel && panel->hiddenObjectsBarEnabled();
    StartRoutine(CollectRoutine(InterfaceRef<IHiddenObject>(obj), flies), "CollectHiddenObject");
}

Platform::Routine Level::CollectRoutine(InterfaceRef<IHiddenObject> obj, bool flies) {
    SpritePtr sprite = obj->GetSprite();
    EventsManager::Instance()->HiddenObjectWillCollected.Raise(sprite);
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
        if (field) co_await panel->MoveToField(*obj.Get(), Platform::Ref<Platform::SceneObject>(field));
    }
    // The episode may have been replaced during the flight: nothing left to collect.
    if (!obj) co_return;
    obj->SetState(States::Collected);
    EventsManager::Instance()->HiddenObjectCollected.Raise(sprite);
}

int Level::CollectedObjectCount() const { return currentEpisode ? currentEpisode->CollectedObjectCount() : 0; }
int Level::AllObjectCount() const { return currentEpisode ? currentEpisode->AllObjectCount() : 0; }
float Level::ObjectsProgress() const {
    return currentEpisode ? currentEpisode->ObjectsProgress() : std::numeric_limits<float>::quiet_NaN();
}

void Level::SaveEpisodeState() {
    if (auto* carrier = dynamic_cast<CarrierLevelEpisode*>(currentEpisode.Get())) carrier->Save();
}

void Level::SetEpisodeStarted() {
    if (LevelEpisode* episode = currentEpisode.Get()) episode->isStarted = true;
}

std::vector<HiddenObjectBehaviour*> Level::AvailableObjects() const {
    return currentEpisode ? currentEpisode->AvailableObjects() : std::vector<HiddenObjectBehaviour*>{};
}

int Level::CarrierEpisodeIndex() const {
    if (!so) return -1;
    return LevelSO::WrapEpisodeIndex(so->CurrentEpisode(), static_cast<int>(CarrierPrefabs.size()),
                                     so->RepeatEpisodesAt);
}

Platform::Rect Level::GetBounds() const {
    Platform::BoxCollider2D* bounds = Bounds.Get();
    return bounds ? bounds->WorldBounds() : Platform::Rect{};
}

Level* Level::Of(const Platform::Component& component) {
    if (Level* parent = component.GetComponentInParent<Level>()) return parent;
    LevelManager* manager = LevelManager::Instance();
    return manager ? dynamic_cast<Level*>(manager->currentLevel()) : nullptr;
}

void Level::Update() { currentLiveTime += Platform::Time::DeltaTime(); }

void Level::Describe(Platform::FieldVisitor& f) {
    f("Bounds", Bounds);
    f("CarrierPrefabs", CarrierPrefabs);
    f("ChallengePrefabs", ChallengePrefabs);
    f("LowVisibilityVideo", LowVisibilityVideo);
}

}  // namespace Quillmere

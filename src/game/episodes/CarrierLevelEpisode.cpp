/*
 * Ties the savable objects of a carrier episode to the level's save record. Init runs the base
 * set-up, notes the episode counter, restores the texts through InitSave and only then starts
 * play; while the component is enabled, each SaveStarted event calls Save. Texts are matched to
 * objects by position alone, so the order of SaveableObjects must be the same at load as at save.
 */
#include "game/episodes/CarrierLevelEpisode.h"

#include <exception>

#include "game/core/GameManager.h"
#include "game/episodes/Level.h"
#include "game/persistence/SaveManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(CarrierLevelEpisode);
QM_REGISTER_SAVE_ENTRY(CarrierLevelEpisode::NewLevelSaveData);

void CarrierLevelEpisode::NewLevelSaveData::Describe(Platform::FieldVisitor& f) {
    Data::Describe(f);
    f("OldDataSynced", OldDataSynced);
    f("EpisodeData", EpisodeData);
    f("SavedEpisodeIndex", SavedEpisodeIndex);
}

// Without a game manager the answer is true, so saving stays on.
bool CarrierLevelEpisode::SaveablesMaps() {
    GameManager* game = GameManager::Instance();
    return game ? game->SaveablesMaps : true;
}

void CarrierLevelEpisode::Init(Level& level, const std::shared_ptr<Quillmere::EpisodeData>& data) {
    LevelEpisode::Init(level, data);
    if (LevelSO* so = level.So()) initialisedAtCounter = so->CurrentEpisode();
    InitSave();
    AfterInit();
    isStarted = true;
}

void CarrierLevelEpisode::InitSave() {
    SaveableObjects.clear();
    for (SaveSystem::ISavable* s : Object().GetComponentsInChildren<SaveSystem::ISavable>(false))
        SaveableObjects.emplace_back(s);
    std::shared_ptr<NewLevelSaveData> saved = LoadEpisode();
    if (saved && !saved->EpisodeData.Datas.empty()) {
        const auto& texts = saved->EpisodeData.Datas;
        // Twelve texts for thirteen objects restore nothing, since one shifted position would give
        // objects the state of their neighbours.
        if (texts.size() != SaveableObjects.size()) {
            Platform::Log::Warning("Episode \"" + Object().Name() + "\": " + std::to_string(texts.size()) +
                                   " saved texts for " + std::to_string(SaveableObjects.size()) +
                                   " savable objects; the saved texts are ignored");
        } else {
            // An exception ends the loop: objects before the failing one keep their restored
            // state, and the later ones keep the state they already had.
            try {
                for (size_t i = 0; i < texts.size(); ++i)
                    if (SaveSystem::ISavable* s = SaveableObjects[i].Get()) s->SetData(texts[i]);
            } catch (const std::exception& e) {
                Platform::Log::Error(std::string("Episode restore failed: ") + e.what());
            }
        }
    }
    // Runs after the restore, never before it, because it overwrites the texts with the objects'
    // present state.
    Save();
}

std::shared_ptr<CarrierLevelEpisode::NewLevelSaveData> CarrierLevelEpisode::LoadEpisode() {
    LevelSO* so = connectedLevel ? connectedLevel->So() : nullptr;
    if (!SaveablesMaps() || !so) return nullptr;
    record = VeskSaveSystem::SaveManager::GetData<NewLevelSaveData>(so->ID());
    // Per-level files of earlier versions are not migrated: no such data exists for this game.
    record->OldDataSynced = true;
    // Texts stored at counter 4 are cleared when the counter is 5, and the record is then stamped
    // with 5.
    if (record->SavedEpisodeIndex != so->CurrentEpisode()) {
        record->EpisodeData.Datas.clear();
        record->SavedEpisodeIndex = so->CurrentEpisode();
    }
    return record;
}

void CarrierLevelEpisode::Save() {
    LevelSO* so = connectedLevel ? connectedLevel->So() : nullptr;
    if (!SaveablesMaps() || !so) return;
    // An instance being replaced no longer speaks for the level.
    if (connectedLevel->CurrentEpisode() != this) return;
    // Between a win and the next episode's Init the counter has already moved on: the texts of
    // this episode belong to the counter it was started with, which the next load discards.
    int counter = initialisedAtCounter >= 0 ? initialisedAtCounter : so->CurrentEpisode();
    auto entry = VeskSaveSystem::SaveManager::GetData<NewLevelSaveData>(so->ID());
    entry->EpisodeData.Datas = GetSaveData();
    // An episode started at counter 4 still writes 4 after its win has raised the counter to 5.
    entry->SavedEpisodeIndex = counter;
}

std::vector<std::string> CarrierLevelEpisode::GetSaveData() {
    std::vector<std::string> texts;
    // A reference that no longer resolves adds an empty text, which keeps the count and the later
    // positions aligned.
    for (auto& s : SaveableObjects)
        texts.push_back(s ? s->GetData() : std::string());
    return texts;
}

void CarrierLevelEpisode::OnEnable() {
    LevelEpisode::OnEnable();
    // The callback captures this, so OnDisable has to drop the subscription.
    saveStartedSubscription = VeskSaveSystem::SaveManager::Instance()->Events.SaveStarted.Add([this] { Save(); });
}

void CarrierLevelEpisode::OnDisable() {
    saveStartedSubscription.Reset();
    LevelEpisode::OnDisable();
}

}  // namespace Quillmere

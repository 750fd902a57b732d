#pragma once
// A carrier (main) episode: playable as soon as it is initialised, and it saves the state of
// every savable object of the episode (hidden objects, collectables, once-spawners, room
// puzzles) as one text each, in the level's NewLevelSaveData entry of the save. The texts
// belong to one value of the level's episode counter: they survive quitting and restarting,
// and are discarded once the counter moves on. Saved texts whose count differs from the
// episode's savable objects (the template changed) are ignored and overwritten.
#include <memory>
#include <string>
#include <vector>

#include "game/episodes/ISavable.h"
#include "game/episodes/InterfaceRef.h"
#include "game/episodes/LevelEpisode.h"
#include "game/persistence/BaseSaveData.h"
#include "platform/engine/Event.h"

namespace Quillmere {

class CarrierLevelEpisode : public LevelEpisode {
public:
    QM_TYPE(CarrierLevelEpisode)

    // One save text per savable object, in the order of SaveableObjects.
    struct EpisodeSaveData {
        std::vector<std::string> Datas;
        void Describe(Platform::FieldVisitor& f) { f("Datas", Datas); }
    };
    // The save entry of one level, stored under the level asset's name.
    class NewLevelSaveData : public VeskSaveSystem::BaseSaveData::Data {
    public:
        QM_SAVE_ENTRY("Quillmere.CarrierLevelEpisode+NewLevelSaveData")
        bool OldDataSynced = false;
        EpisodeSaveData EpisodeData;
        int SavedEpisodeIndex = 0;  // the episode counter the texts belong to
        void Describe(Platform::FieldVisitor& f) override;
    };

    std::vector<InterfaceRef<SaveSystem::ISavable>> SaveableObjects;

    void Init(Level& level, const std::shared_ptr<Quillmere::EpisodeData>& data) override;
    void InitSave();
    // The level's record, with texts of another counter value cleared.
    std::shared_ptr<NewLevelSaveData> LoadEpisode();
    // Writes every savable object's text into the level's record.
    void Save();
    std::vector<std::string> GetSaveData();

    void OnEnable() override;
    void OnDisable() override;

private:
    static bool SaveablesMaps();
    std::shared_ptr<NewLevelSaveData> record;
    int initialisedAtCounter = -1;
    Platform::Subscription saveStartedSubscription;
};

}  // namespace Quillmere

#pragma once
// The access point to the save in memory: the key-value store (LikePlayerPrefs) and the typed
// entries (GetData / SetData) that every part of the game reaches class-wide, and the save
// events, whose SaveStarted is where a component writes its state into the save.
//
// This class owns only the save in memory and its load outcome. Reading and writing the save
// file (with its worker thread and cipher) and the cloud copy are added on top of it: they
// replace the save with SetSaveData, set successfullyLoaded, and call RaiseSaveStarted first
// thing in every save, on the main thread.
#include <memory>
#include <string>

#include "game/core/GeneralSingleton.h"
#include "game/persistence/BaseSaveData.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"

namespace VeskSaveSystem {

class SaveManager : public VeskPack::GeneralSingleton<SaveManager> {
public:
    QM_TYPE(SaveManager)

    struct SaveEvents {
        Platform::Event<> LoadStarted;
        Platform::Event<bool> LoadEnded;
        Platform::Event<> SaveStarted;
        Platform::Event<bool> SaveEnded;
    };
    SaveEvents Events;

    // Outcome of the last load: -1 not yet decided or running, 0 failed, 1 succeeded.
    int successfullyLoaded = -1;

    BaseSaveData& Data() { return *localData; }
    void SetSaveData(std::unique_ptr<BaseSaveData> data);
    // A save whose name is set has been loaded.
    bool DataLoaded() const { return localData && !localData->Name.empty(); }

    // Raises SaveStarted: the first step of every save.
    void RaiseSaveStarted() { Events.SaveStarted.Raise(); }

    // The key-value store of the save in memory (no load check).
    static BaseSaveData::LikePlayerPrefsData& LikePlayerPrefs() { return Instance()->Data().LikePlayerPrefs(); }

    // Typed entries of the save in memory. Before a successful load these report an error (they
    // still work on the empty save).
    template <class E> static std::shared_ptr<E> GetData() {
        Instance()->CheckLoaded("GET");
        return Instance()->Data().template GetData<E>();
    }
    template <class E> static std::shared_ptr<E> GetData(const std::string& id) {
        Instance()->CheckLoaded("GET");
        return Instance()->Data().template GetData<E>(id);
    }
    template <class E> static void SetData(std::shared_ptr<E> data) {
        Instance()->CheckLoaded("SET");
        Instance()->Data().template SetData<E>(std::move(data));
    }
    template <class E> static void SetData(std::shared_ptr<E> data, const std::string& id) {
        Instance()->CheckLoaded("SET");
        Instance()->Data().template SetData<E>(std::move(data), id);
    }

private:
    void CheckLoaded(const char* operation) const;
    std::unique_ptr<BaseSaveData> localData = std::make_unique<BaseSaveData>();
};

}  // namespace VeskSaveSystem

#pragma once
// The save manager over a save-root class T (a BaseSaveData with a constructor without
// arguments): the save in memory is always a T. All the work is done by SaveManager; this adds
// the typed face. The game's manager is CloudSaveManager; MobileSaveManager is the plain one.
#include <memory>
#include <type_traits>

#include "game/persistence/SaveManager.h"

namespace VeskSaveSystem {

template <class T>
class BaseSaveManager : public SaveManager {
    static_assert(std::is_base_of_v<BaseSaveData, T>, "a save root derives from BaseSaveData");

public:
    BaseSaveManager() { UseNewData(); }

    T& Data() { return static_cast<T&>(SaveManager::Data()); }
    std::shared_ptr<T> DataPointer() const { return std::static_pointer_cast<T>(SaveManager::DataPointer()); }
    // The save read from file text as a T, or null.
    std::shared_ptr<T> DeserializeAs(const std::string& json) { return std::dynamic_pointer_cast<T>(DeserializeData(json)); }

protected:
    DataFactory NewDataFactory() const override {
        return [] { return std::shared_ptr<BaseSaveData>(std::make_shared<T>()); };
    }
    bool IsRootClass(const BaseSaveData& data) const override { return dynamic_cast<const T*>(&data) != nullptr; }
};

}  // namespace VeskSaveSystem

#include "game/persistence/SaveManager.h"

#include "platform/assets/TypeRegistry.h"

namespace VeskSaveSystem {
QM_REGISTER_COMPONENT(SaveManager);

void SaveManager::SetSaveData(std::unique_ptr<BaseSaveData> data) {
    localData = data ? std::move(data) : std::make_unique<BaseSaveData>();
}

void SaveManager::CheckLoaded(const char* operation) const {
    if (successfullyLoaded == 1) return;
    // Reported with its place, never thrown: the caller still gets the entry of the empty save.
    Platform::Log::Exception(std::string("Attempt to ") + operation + " a save when successfullyLoaded = " +
                                 std::to_string(successfullyLoaded),
                             std::string("SaveManager.") + (operation[0] == 'G' ? "GetData" : "SetData"));
}

}  // namespace VeskSaveSystem

/*
 * Loads the save named by LoadSaveOnAwakeName when the component starts, and describes that name
 * as a field.
 */
#include "game/persistence/MobileSaveManager.h"

#include "platform/assets/TypeRegistry.h"

namespace VeskSaveSystem {
QM_REGISTER_COMPONENT(MobileSaveManager);

void MobileSaveManager::Describe(Platform::FieldVisitor& f) {
    SaveManager::Describe(f);
    f("LoadSaveOnAwakeName", LoadSaveOnAwakeName);
}

void MobileSaveManager::Start() {
    // A duplicate manager must not start a second load.
    if (IsDuplicate()) return;
    Load(LoadSaveOnAwakeName, true);
}

}  // namespace VeskSaveSystem

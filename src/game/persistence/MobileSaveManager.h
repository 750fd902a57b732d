#pragma once
// The plain save manager over BaseSaveData: loads its save on its first frame, on a worker.
#include <string>

#include "game/persistence/BaseSaveManager.h"

namespace VeskSaveSystem {

class MobileSaveManager : public BaseSaveManager<BaseSaveData> {
public:
    QM_TYPE(MobileSaveManager)
    std::string LoadSaveOnAwakeName = "DefaultSave";

    void Describe(Platform::FieldVisitor& f) override;
    void Start() override;
};

}  // namespace VeskSaveSystem

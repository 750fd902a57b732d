#pragma once
// The game's save root: a save with the GUID of its line of play. Two copies with the same GUID
// descend from the same local save; the cloud start-up compares them by it.
#include <string>

#include "game/persistence/BaseSaveData.h"

namespace VeskSaveSystem::GoogleCloudSave {

class CloudSaveData : public BaseSaveData {
public:
    // Empty until the start-up gives the local save one (written as null then).
    std::string GUID;

    std::string_view RootTypeName() const override { return "VeskSaveSystem.GoogleCloudSave.CloudSaveManager+CloudSaveData"; }
    void DescribeRoot(Platform::FieldVisitor& f) override {
        if (f.IsWriting() && GUID.empty()) f.Node()["GUID"] = nullptr;
        else f("GUID", GUID);
        BaseSaveData::DescribeRoot(f);
    }
};

}  // namespace VeskSaveSystem::GoogleCloudSave

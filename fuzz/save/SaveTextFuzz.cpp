// The save text reader with both cipher settings: any bytes as the file or the cloud copy's
// text. Whatever it reads must write back to a text that reads to the same save again, and a
// save read must survive the cipher and the transport block unchanged.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/persistence/BaseSaveManager.h"
#include "game/persistence/CloudSaveData.h"
#include "game/persistence/NrbfStringBlock.h"
#include "game/persistence/SaveSerializer.h"
#include "platform/engine/SceneObject.h"

namespace {

using VeskSaveSystem::GoogleCloudSave::CloudSaveData;
using VeskSaveSystem::SaveSerializer;

class FuzzSaveManager : public VeskSaveSystem::BaseSaveManager<CloudSaveData> {
public:
    QM_TYPE(FuzzSaveManager)
};

FuzzSaveManager& Manager() {
    static FuzzSaveManager* manager = [] {
        auto& engine = QmFuzz::QuietEngine();
        auto* holder = Platform::SceneObject::CreateIn(engine.SceneForNewObjects(), "Saves");
        auto* m = holder->AddComponent<FuzzSaveManager>();
        m->DebugLogs = false;
        return m;
    }();
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSaveManager& m = Manager();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool cipher : {true, false}) {
        m.UseXORCipher = cipher;
        auto save = m.DeserializeData(text);
        if (!save) continue;
        // What was read writes back to text that reads to the same save.
        const std::string plain = SaveSerializer::Write(*save);
        CloudSaveData again;
        auto outcome = SaveSerializer::Read(plain, again);
        QmFuzz::Check(outcome.kind == SaveSerializer::Outcome::Kind::Read, "a written save reads back");
        QmFuzz::Check(SaveSerializer::Write(again) == plain, "a written save reads back unchanged");
        // The file text and the cloud block carry it unchanged.
        const std::string file = m.SerializeData(*save);
        auto block = VeskSaveSystem::NrbfStringBlock::Encode(file);
        auto decoded = VeskSaveSystem::NrbfStringBlock::Decode(block);
        QmFuzz::Check(decoded.Ok && decoded.Text == file, "the block carries the file text");
        auto back = m.DeserializeData(decoded.Text);
        QmFuzz::Check(back && SaveSerializer::Write(*back) == plain, "the file text reads to the same save");
    }
    return 0;
}

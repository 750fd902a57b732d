// The cloud copy's transport block decoder: any bytes as the block the account hands back. A
// block it accepts must hold valid UTF-8 and encode again to a block that decodes to the same
// text; the text then goes through the save reader like a downloaded copy.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/persistence/BaseSaveManager.h"
#include "game/persistence/CloudSaveData.h"
#include "game/persistence/NrbfStringBlock.h"
#include "platform/engine/SceneObject.h"
#include "platform/text/Utf.h"

namespace {

using VeskSaveSystem::GoogleCloudSave::CloudSaveData;

class FuzzBlockManager : public VeskSaveSystem::BaseSaveManager<CloudSaveData> {
public:
    QM_TYPE(FuzzBlockManager)
};

FuzzBlockManager& Manager() {
    static FuzzBlockManager* manager = [] {
        auto& engine = QmFuzz::QuietEngine();
        auto* holder = Platform::SceneObject::CreateIn(engine.SceneForNewObjects(), "Saves");
        auto* m = holder->AddComponent<FuzzBlockManager>();
        m->DebugLogs = false;
        return m;
    }();
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto decoded = VeskSaveSystem::NrbfStringBlock::Decode(data, size);
    if (!decoded.Ok) {
        QmFuzz::Check(!decoded.Error.empty() && decoded.Text.empty(), "a refused block says why and gives no text");
        return 0;
    }
    QmFuzz::Check(decoded.Text.size() <= size, "the text lies inside the block");
    QmFuzz::Check(Platform::Utf::IsValidUtf8(decoded.Text), "an accepted block holds UTF-8");
    auto again = VeskSaveSystem::NrbfStringBlock::Decode(VeskSaveSystem::NrbfStringBlock::Encode(decoded.Text));
    QmFuzz::Check(again.Ok && again.Text == decoded.Text, "the text encodes to a block of the same text");
    Manager().DeserializeData(decoded.Text);
    return 0;
}

#pragma once
// A found-booster pickup: tapping it opens the found-booster window for its tool (offered for
// watching an advertisement) and marks it collected whatever the player does in the window.
// Tools never target it.
#include "game/episodes/CollectableSpriteObject.h"
#include "platform/assets/AssetRef.h"

namespace Quillmere {

class BoosterCollectableObject : public CollectableSpriteObject {
public:
    QM_TYPE(BoosterCollectableObject)

    // The tool definition (a LevelToolSO) this pickup offers, by asset name.
    Platform::AssetRef<Platform::DataAsset> Tool;

    bool CanBeUsedByLoupe() const override { return false; }
    bool CanBeUsedByPointer() const override { return false; }
    void Collect() override;
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

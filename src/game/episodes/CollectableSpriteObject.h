#pragma once
// A collectable pickup drawn by a sprite renderer, which is on only while it is Available.
#include "game/episodes/CollectableObjectBehaviour.h"
#include "platform/render/SpriteRenderer.h"

namespace Quillmere {

class CollectableSpriteObject : public CollectableObjectBehaviour {
public:
    QM_TYPE(CollectableSpriteObject)

    Platform::Ref<Platform::SpriteRenderer> SpriteRenderer;

    void OnStateChanged(States state) override;
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

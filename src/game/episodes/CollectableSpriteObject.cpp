/*
 * Switches the pickup's sprite from the state hook, which SetState calls after it has stored the
 * new state and set the collider.
 */
#include "game/episodes/CollectableSpriteObject.h"

#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(CollectableSpriteObject);

void CollectableSpriteObject::OnStateChanged(States state) {
    if (Platform::SpriteRenderer* renderer = SpriteRenderer.Get()) renderer->SetEnabled(state == States::Available);
}

void CollectableSpriteObject::Describe(Platform::FieldVisitor& f) {
    CollectableObjectBehaviour::Describe(f);
    f("SpriteRenderer", SpriteRenderer);
}

}  // namespace Quillmere

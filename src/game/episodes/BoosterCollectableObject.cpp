/*
 * Replaces the pickup's plain collect step: the booster window is requested first, then SetState
 * switches off the collider and sprite through the base classes.
 */
#include "game/episodes/BoosterCollectableObject.h"

#include "game/episodes/EpisodePorts.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(BoosterCollectableObject);

void BoosterCollectableObject::Collect() {
    EpisodePorts::Screens().OpenFoundBooster(Tool);
    SetState(States::Collected);
}

void BoosterCollectableObject::Describe(Platform::FieldVisitor& f) {
    CollectableSpriteObject::Describe(f);
    f("Tool", Tool);
}

}  // namespace Quillmere

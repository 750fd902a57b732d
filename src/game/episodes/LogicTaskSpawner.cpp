/*
 * Adds a puzzle effect to the end of a once-spawner's animation; the base step runs first, and
 * also when the effect is off or unset.
 */
#include "game/episodes/LogicTaskSpawner.h"

#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LogicTaskSpawner);

void LogicTaskSpawner::OnEndAnimation() {
    OnceSpawner::OnEndAnimation();
    if (!PlayEffectOnEndAnimation) return;
    if (LogicRoomEffectPlayer* effect = EffectPlayer.Get()) effect->Play();
}

void LogicTaskSpawner::Describe(Platform::FieldVisitor& f) {
    OnceSpawner::Describe(f);
    f("PlayEffectOnEndAnimation", PlayEffectOnEndAnimation);
    f("EffectPlayer", EffectPlayer);
}

}  // namespace Quillmere

/*
 * Starts a puzzle's shine and its particles together; an unset reference skips that part alone,
 * and Play is also registered with the type registry.
 */
#include "game/episodes/LogicRoomEffectPlayer.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LogicRoomEffectPlayer);
QM_REGISTER_METHOD(LogicRoomEffectPlayer, Play);

void LogicRoomEffectPlayer::Play() {
    if (UIShiny* shiny = Shiny.Get()) shiny->Play();
    if (Platform::ParticleSystem* particles = Particles.Get()) particles->Play();
}

void LogicRoomEffectPlayer::Describe(Platform::FieldVisitor& f) {
    f("Shiny", Shiny);
    f("Particles", Particles);
}

}  // namespace Quillmere

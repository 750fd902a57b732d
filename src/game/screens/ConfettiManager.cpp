/*
 * Starts the particle systems of one of two scene-assigned lists; a reference that no longer
 * resolves is skipped, so an empty list or a missing system simply shows nothing.
 */
#include "game/screens/ConfettiManager.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(ConfettiManager);

namespace {
void PlayAll(const std::vector<Platform::Ref<Platform::ParticleSystem>>& systems) {
    for (const auto& s : systems)
        if (Platform::ParticleSystem* p = s.Get()) p->Play();
}
}  // namespace

void ConfettiManager::Play() { PlayAll(Particles); }
void ConfettiManager::PlayWin() { PlayAll(WinParticles); }

void ConfettiManager::Describe(Platform::FieldVisitor& f) {
    f("Particles", Particles);
    f("WinParticles", WinParticles);
}

}  // namespace Quillmere

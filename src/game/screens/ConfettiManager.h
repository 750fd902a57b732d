#pragma once
// The confetti of the in-level screens: Play() bursts every particle system of Particles (a
// room completed), PlayWin() those of WinParticles (for scene-bound win effects). One per
// scene, found on demand.
#include <vector>

#include "game/core/SimpleSingleton.h"
#include "platform/render/ParticleSystem.h"

namespace Quillmere {

class ConfettiManager : public VeskPack::SimpleSingleton<ConfettiManager> {
public:
    QM_TYPE(ConfettiManager)

    std::vector<Platform::Ref<Platform::ParticleSystem>> Particles;
    std::vector<Platform::Ref<Platform::ParticleSystem>> WinParticles;

    void Play();
    void PlayWin();

    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

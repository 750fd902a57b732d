#pragma once
// Draws a line through the live particles of a particle system (a trail behind a flying
// sparkle), coloured by the age of the first particle along ColorOverLifeTime. The particle
// buffer is reused and only grows.
#include <vector>

#include "platform/anim/Gradient.h"
#include "platform/engine/Component.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace Quillmere {

class CustomParticlesTrails : public Platform::Component {
public:
    QM_TYPE(CustomParticlesTrails)

    Platform::Gradient ColorOverLifeTime;
    Platform::Ref<Platform::ParticleSystem> ParticleSystem;
    Platform::Ref<Platform::LineRenderer> LineRenderer;
    std::vector<Platform::Particle> particles;

    void Update() override;
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

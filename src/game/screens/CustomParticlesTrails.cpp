/*
 * Each frame copies the live particles into a buffer and lays one line point on each, in the
 * system's own order. The line is then tinted as a whole from the first particle's age.
 */
#include "game/screens/CustomParticlesTrails.h"

#include "platform/anim/CurveFields.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(CustomParticlesTrails);

void CustomParticlesTrails::Update() {
    Platform::ParticleSystem* system = ParticleSystem.Get();
    Platform::LineRenderer* line = LineRenderer.Get();
    if (!system || !line) return;
    const std::vector<Platform::Particle>& live = system->Particles();
    // Growing only here keeps the copy below within bounds; slots past live.size() hold older
    // particles and are not read.
    if (particles.size() < live.size()) particles.resize(live.size());
    std::copy(live.begin(), live.end(), particles.begin());
    line->SetPositionCount(static_cast<int>(live.size()));
    for (size_t i = 0; i < live.size(); ++i) line->SetPosition(static_cast<int>(i), particles[i].position);
    // The position count is already 0 here, so the old line is gone; particles[0] would be stale
    // or absent.
    if (live.empty()) return;
    const Platform::Particle& first = particles[0];
    // Runs from 0 at birth to 1 at death: 0.5 left of 2 gives 0.75. A zero lifetime counts as
    // fully aged, which avoids dividing by it.
    float age = first.startLifetime > 0 ? 1 - first.remainingLifetime / first.startLifetime : 1;
    line->SetColor(ColorOverLifeTime.Evaluate(age));
}

void CustomParticlesTrails::Describe(Platform::FieldVisitor& f) {
    f("ColorOverLifeTime", ColorOverLifeTime);
    f("ParticleSystem", ParticleSystem);
    f("LineRenderer", LineRenderer);
}

}  // namespace Quillmere

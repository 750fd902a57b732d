/*
 * Turns each state change of an animated hidden object into what is visible: the animation follows
 * the state, and on collection the particle effect is switched on and moved out to the parent.
 */
#include "game/episodes/AnimatableHiddenObject.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(AnimatableHiddenObject);

void AnimatableHiddenObject::OnStateChanged(States state) {
    if (Platform::SpriteRenderer* renderer = SpriteRenderer.Get()) renderer->SetEnabled(false);
    if (Platform::SceneObject* animation = AnimationObject.Get()) animation->SetActive(state == States::Available);
    if ((state == States::WillCollected || state == States::Collected) && Particles) {
        Platform::SceneObject* particles = Particles.Get();
        particles->SetActive(true);
        particles->SetParent(Object().Parent());
        Platform::Vec3 s = particles->GetTransform().LocalScale();
        // Absolute values remove any mirroring and z is set to 1: a local scale of (-0.5, 2, 3)
        // becomes (0.5, 2, 1).
        particles->GetTransform().SetLocalScale({std::fabs(s.x), std::fabs(s.y), 1});
    }
}

void AnimatableHiddenObject::Describe(Platform::FieldVisitor& f) {
    SpriteHiddenObject::Describe(f);
    f("AnimationObject", AnimationObject);
    f("Particles", Particles);
}

}  // namespace Quillmere

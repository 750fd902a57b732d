/*
 * Drives growth, fading and removal from one age counter, turned into a 0 to 1 progress each
 * frame.
 */
#include "game/camera/MissEffect.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(MissEffect);

void MissEffect::Start() { startScale = GetTransform().LocalScale(); }

void MissEffect::Update() {
    age += Platform::Time::DeltaTime();
    // Without a positive Duration the mark goes on its first update.
    float t = Duration > 0 ? age / Duration : 1;
    if (t >= 1) {
        Platform::Destroy(&Object());
        return;
    }
    // Scaling from the stored start keeps growth from compounding.
    GetTransform().SetLocalScale(startScale * (1 + Growth * t));
    for (Platform::SpriteRenderer* r : Object().GetComponentsInChildren<Platform::SpriteRenderer>()) r->color.a = 1 - t;
}

void MissEffect::Describe(Platform::FieldVisitor& f) {
    f("Duration", Duration);
    f("Growth", Growth);
}

}  // namespace Quillmere

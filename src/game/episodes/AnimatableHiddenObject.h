#pragma once
// A hidden object shown as an animated picture: AnimationObject is active only while the
// object is Available, its own sprite renderer always stays off (the sprite names the kind),
// and it never fades. When it is tapped, the optional Particles effect is released under the
// object's parent so it keeps playing after the object is hidden.
#include "game/episodes/SpriteHiddenObject.h"
#include "platform/engine/SceneObject.h"

namespace Quillmere {

class AnimatableHiddenObject : public SpriteHiddenObject {
public:
    QM_TYPE(AnimatableHiddenObject)

    Platform::Ref<Platform::SceneObject> AnimationObject;
    Platform::Ref<Platform::SceneObject> Particles;

    void OnStateChanged(States state) override;
    bool IsActive() const override { return HiddenObjectBehaviour::IsActive(); }
    // It never fades; the cluster system still hears that it was shown or hidden.
    void OnEnable() override { TellClaster(); }
    void OnDisable() override { TellClaster(); }
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

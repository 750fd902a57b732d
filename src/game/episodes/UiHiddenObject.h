#pragma once
// A hidden object inside a room's user-interface view, drawn by a UI image that is on only
// while the object is Available. Its flying copy starts where the UI camera sees it, at
// 0.4 of its DummyScale (UI pictures are drawn larger than scene ones).
#include "game/episodes/HiddenObjectBehaviour.h"
#include "platform/ui/Image.h"

namespace Quillmere {

class UiHiddenObject : public HiddenObjectBehaviour {
public:
    QM_TYPE(UiHiddenObject)

    Platform::Ref<Platform::Image> Image;

    SpritePtr GetSprite() const override;
    void OnStateChanged(States state) override;
    TransformDataForDummy GetTransformDataForDummy() const override;
    float GetScale() const override { return DummyScale * 0.4f; }
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

/*
 * Draws a room's hidden object with a UI image and reports where its flying copy starts. The place
 * is given in the UI camera's space with no scaling between cameras, because the object is already
 * part of the interface.
 */
#include "game/episodes/UiHiddenObject.h"

#include "game/episodes/HiddenObjectHelper.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(UiHiddenObject);

SpritePtr UiHiddenObject::GetSprite() const {
    Platform::Image* image = Image.Get();
    return image ? image->sprite : nullptr;
}

void UiHiddenObject::OnStateChanged(States state) {
    if (Platform::Image* image = Image.Get()) image->SetEnabled(state == States::Available);
}

TransformDataForDummy UiHiddenObject::GetTransformDataForDummy() const {
    Platform::Vec3 position = GetTransform().Position();
    // Without a UI camera the world position is used unchanged.
    if (const Platform::Camera* uiCamera = HiddenObjectHelper::UiCamera())
        position = uiCamera->GetTransform().InverseTransformPoint(position);
    return {position, 1};
}

void UiHiddenObject::Describe(Platform::FieldVisitor& f) {
    HiddenObjectBehaviour::Describe(f);
    f("Image", Image);
}

}  // namespace Quillmere

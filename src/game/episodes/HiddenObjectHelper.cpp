/*
 * Builds the flying copy of a picture as a new scene object, and offers the alpha changes and
 * camera lookups that go with it; no state is kept between calls, so the cameras are looked up
 * afresh each time.
 */
#include "game/episodes/HiddenObjectHelper.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace Quillmere {

void HiddenObjectHelper::SetAlpha(Platform::SpriteRenderer* renderer, float a) {
    if (renderer) renderer->color.a = a;
}

void HiddenObjectHelper::SetAlpha(Platform::Graphic* image, float a) {
    if (image) image->color.a = a;
}

Platform::SpriteRenderer* HiddenObjectHelper::CreateDummy(const SpritePtr& sprite, Platform::Transform* parent,
                                                          Platform::Vec3 locPos, int sortingOrder,
                                                          const std::string& sortingLayerName, int objectLayer) {
    // A sprite named "key" gives "key Dummy"; a null sprite gives " Dummy" and a renderer without
    // a picture.
    std::string name = (sprite ? sprite->name : std::string()) + " Dummy";
    Platform::SceneObject* dummy = Platform::SceneObject::Create(name, parent ? &parent->Object() : nullptr);
    // Relative to the parent when there is one, so the same locPos can land elsewhere in the world
    // under another parent.
    dummy->GetTransform().SetLocalPosition(locPos);
    dummy->SetLayer(objectLayer);
    auto* renderer = dummy->AddComponent<Platform::SpriteRenderer>();
    renderer->sortingOrder = sortingOrder;
    renderer->sortingLayerName = sortingLayerName;
    renderer->sprite = sprite;
    return renderer;
}

Platform::Camera* HiddenObjectHelper::SceneCamera() { return Platform::Camera::Main(); }

Platform::Camera* HiddenObjectHelper::UiCamera() {
    for (Platform::Camera* camera : Platform::Camera::AllCameras())
        if (camera->Object().Tag() == UiCameraTag) return camera;
    return nullptr;
}

}  // namespace Quillmere

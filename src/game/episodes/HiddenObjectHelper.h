#pragma once
// Small helpers of the hidden objects: alpha-only colour changes, the flying copy ("Dummy")
// that the panel's flight and the multi-spawner create, and the two cameras the copy's start
// is measured with (the scene camera tagged "MainCamera", the UI camera tagged "UICamera").
#include <string>

#include "game/core/CoreTypes.h"
#include "platform/engine/Math.h"

namespace Platform {
class Camera;
class Graphic;
class SpriteRenderer;
class Transform;
}  // namespace Platform

namespace Quillmere {

class HiddenObjectHelper {
public:
    // Replace only the alpha of the colour; null does nothing.
    static void SetAlpha(Platform::SpriteRenderer* renderer, float a);
    static void SetAlpha(Platform::Graphic* image, float a);
    // A new object named sprite name + " Dummy" under parent at local position locPos, on the
    // object layer objectLayer, with a sprite renderer of that sprite, order and sorting layer.
    static Platform::SpriteRenderer* CreateDummy(const SpritePtr& sprite, Platform::Transform* parent,
                                                 Platform::Vec3 locPos, int sortingOrder,
                                                 const std::string& sortingLayerName, int objectLayer);

    static Platform::Camera* SceneCamera();
    // The first active camera tagged "UICamera", or null.
    static Platform::Camera* UiCamera();
    static constexpr const char* UiCameraTag = "UICamera";
};

}  // namespace Quillmere

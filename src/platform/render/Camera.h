#pragma once
// An orthographic 2D camera: it looks at its object's world x/y, shows orthographicSize world
// units from the centre to the top edge, and draws into its viewport rectangle of the screen.
// Screen points are pixels from the top left (as input gives them); viewport points run 0..1
// from the bottom left of the camera's viewport. The camera ignores its object's rotation and
// scale. Cameras draw in increasing depth; a later camera draws over an earlier one.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Platform {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    QM_TYPE(Camera)

    float orthographicSize = 5;                 // half the visible height in world units
    float depth = 0;                            // drawing order among cameras
    Rect rect{0, 0, 1, 1};                      // viewport, fractions of the screen from the bottom left
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    uint32_t cullingMask = 0xFFFFFFFFu;         // object layers this camera draws (bit n = layer n)

    // The viewport in screen pixels (top-left origin) for the current screen size.
    Rect PixelRect() const;
    float Aspect() const;                       // viewport width / height
    // The world rectangle the camera shows.
    Rect WorldRect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    bool Draws(int objectLayer) const { return objectLayer >= 0 && objectLayer < 32 && (cullingMask >> objectLayer) & 1u; }

    // screen.z / result.z: distance from the camera along z (world z = camera z + distance).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // World to screen pixels as one matrix (what renderers multiply their own matrix by).
    Affine2D WorldToScreenMatrix() const;

    // The first active and enabled camera tagged "MainCamera", else the first such camera.
    static Camera* Main();
    // Active and enabled cameras in drawing order (depth, then creation).
    static std::vector<Camera*> AllCameras();

    void Describe(FieldVisitor& f) override;
};

}  // namespace Platform

#pragma once
// Makes the camera on its object the canvas camera of the in-level screens. Our canvases are
// screen-space overlays whose world units are screen pixels (origin bottom left); the rig keeps
// its camera looking at exactly that space (centred on the screen, half the screen height as
// its size), so converting a screen point with it gives the canvas point under the finger, and
// 2D colliders on canvas objects (the pictures of an opened room) are found with it.
//
// The camera itself draws nothing in the world pass. What lives under the rig's object (the
// flying copies of found objects, miss effects inside a room) is drawn through it after the
// canvases, so a copy flies over the panel into its entry instead of under it.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace Quillmere {

class CanvasCameraRig : public Platform::Component {
public:
    QM_TYPE(CanvasCameraRig)

    // Draw order among the overlay passes (the canvases draw at 100).
    static constexpr int OverlayOrder = 150;

    Platform::Camera* RigCamera() const { return GetComponent<Platform::Camera>(); }
    // Aligns the camera with the canvas space of the current screen size.
    void Align();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { Align(); }

private:
    void DrawChildren(Platform::DrawList& list);
    Platform::Subscription overlay;
};

}  // namespace Quillmere

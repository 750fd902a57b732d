/*
 * Holds a camera in screen-pixel space and draws the world renderers beneath its object in a
 * separate overlay pass. Awake sets the camera up, LateUpdate follows changes of screen size, and
 * the overlay token lives from OnEnable to OnDisable, so a disabled rig draws nothing there.
 */
#include "game/camera/CanvasCameraRig.h"

#include <algorithm>

#include "platform/assets/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldRenderer.h"
#include "platform/ui/Canvas.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(CanvasCameraRig);

void CanvasCameraRig::Awake() {
    if (Platform::Camera* camera = RigCamera()) {
        camera->cullingMask = 0;  // nothing in the world pass; see DrawChildren
        camera->clearFlags = Platform::CameraClearFlags::Nothing;
    }
    Align();
}

void CanvasCameraRig::Align() {
    Platform::Camera* camera = RigCamera();
    if (!camera) return;
    Platform::Vec2 screen = Platform::Canvas::ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) screen = Platform::Screen::Size();
    // A 1920 by 1080 screen gives size 540 and centre (960, 540). The lower limit of 1 keeps the
    // size at 0.5 or more when no height is known.
    camera->orthographicSize = std::max(screen.y, 1.0f) / 2;
    float z = GetTransform().Position().z;
    GetTransform().SetPosition({screen.x / 2, screen.y / 2, z});
}

void CanvasCameraRig::OnEnable() {
    overlay = Platform::Renderer::AddOverlayPass(OverlayOrder, [this](Platform::DrawList& list) { DrawChildren(list); });
}

void CanvasCameraRig::OnDisable() { overlay.Reset(); }

void CanvasCameraRig::DrawChildren(Platform::DrawList& list) {
    Platform::Camera* camera = RigCamera();
    if (!camera || !camera->IsActiveAndEnabled()) return;
    std::vector<Platform::WorldRenderer*> renderers;
    for (Platform::WorldRenderer* r : Object().GetComponentsInChildren<Platform::WorldRenderer>(false))
        if (r->Enabled()) renderers.push_back(r);
    // The world pass's order: sorting layer, order, farther first, then creation.
    std::stable_sort(renderers.begin(), renderers.end(), [](Platform::WorldRenderer* a, Platform::WorldRenderer* b) {
        if (a->SortingLayerIndex() != b->SortingLayerIndex()) return a->SortingLayerIndex() < b->SortingLayerIndex();
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // A renderer at z 5 is drawn before one at z 2, so the nearer covers it; the stable sort
        // leaves full ties in the order they were collected.
        return a->GetTransform().Position().z > b->GetTransform().Position().z;
    });
    for (Platform::WorldRenderer* r : renderers) r->Draw(list, *camera);
}

}  // namespace Quillmere

/*
 * Follows one pointer from press to release and turns a short, unblocked tap into OnClick or a
 * miss. Update feeds Press and Release, which share isDown and downPos; Release repeats the canvas
 * check because the screen may have changed since the press. PointTest does the collider lookup
 * for the blocking check, the tap and the dry run. WhatWouldTap mirrors the checks of Release from
 * the game-running test on, so a change to one belongs in the other too.
 */
#include "game/camera/InteractiveRayCaster.h"

#include "game/camera/CanvasCameraRig.h"
#include "game/camera/MainCamera.h"
#include "game/core/GamePorts.h"
#include "game/core/LevelManager.h"
#include "platform/assets/Document.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/EventSystem.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(InteractiveRayCaster);

using Platform::SceneObject;
using Platform::Vec2;
using Platform::Vec3;

namespace {
// The miss effect's depth, in front of the level's pictures.
constexpr float MissEffectZ = -8;

Platform::Camera* CanvasCameraOf() {
    MainCamera* main = MainCamera::Instance();
    return main ? main->CanvasCamera.Get() : nullptr;
}
Platform::Camera* SceneCameraOf() {
    MainCamera* main = MainCamera::Instance();
    return main ? main->SceneCamera() : nullptr;
}
SceneObject* OpenedRoom() { return GamePorts::Screens().OpenedRoom(); }
bool HasSound(const VeskPack::Audio::AudioField& f) { return !f.Clip.empty() || !f.GroupID.empty(); }
// The root counts as inside itself, and a null on either side gives false.
bool IsInside(const SceneObject* o, const SceneObject* root) { return o && root && (o == root || o->IsChildOf(*root)); }
}  // namespace

Platform::Camera* InteractiveRayCaster::currentCamera() const {
    return OpenedRoom() ? CanvasCameraOf() : SceneCameraOf();
}

IInteractive* InteractiveRayCaster::InteractiveOf(Platform::Collider2D* collider) {
    return collider ? collider->Object().GetComponent<IInteractive>() : nullptr;
}

Platform::Collider2D* InteractiveRayCaster::PointTest(const Platform::Camera* camera, Vec2 screen) {
    if (!camera) return nullptr;
    // The rig component marks the canvas camera. Canvas units are pixels, so canvas and scene
    // colliders can overlap at the same coordinates; a hit of the wrong kind is skipped and the
    // search goes on.
    bool canvas = camera->GetComponent<CanvasCameraRig>() != nullptr;
    Vec2 world = camera->ScreenToWorldPoint({screen, 0}).XY();
    for (Platform::Collider2D* c : Platform::Physics2D::OverlapPointAll(world)) {
        bool onCanvas = c->Object().GetRectTransform() != nullptr;
        if (onCanvas == canvas) return c;
    }
    return nullptr;
}

bool InteractiveRayCaster::BlockedOnCanvas(Vec2 screen) const {
    // A canvas collider settles the answer before the UI graphics are asked: with an IInteractive
    // the press goes through, without one it is blocked.
    if (Platform::Collider2D* hit = PointTest(CanvasCameraOf(), screen)) return !InteractiveOf(hit);
    Platform::EventSystem* events = Platform::EventSystem::Current();
    if (!events) return false;
    std::vector<Platform::RaycastResult> hits = events->RaycastAll(screen);
    if (hits.empty()) return false;
    // The first raycast hit alone is judged, so a PassThrough surface behind another graphic does
    // not let the press through.
    SceneObject* top = hits.front().object.Get();
    if (!top) return false;
    for (const auto& surface : PassThrough)
        if (IsInside(top, surface.Get())) return false;
    // With no room opened, IsInside gets a null root and returns false, so the graphic blocks.
    return !IsInside(top, OpenedRoom());
}

InteractiveRayCaster::TapTarget InteractiveRayCaster::WhatWouldTap(Vec2 screen) const {
    TapTarget target;
    if (!LevelManager::IsGameRunning()) {
        target.ignored = true;
        return target;
    }
    if (SceneObject* room = OpenedRoom()) {
        Platform::RectTransform* rect = room->GetRectTransform();
        Platform::Camera* camera = currentCamera();
        // An opened room takes taps inside its own rectangle; without a rectangle or a camera the
        // tap counts as ignored.
        if (!rect || !camera || !rect->ContainsWorldPoint(camera->ScreenToWorldPoint({screen, 0}).XY())) {
            target.ignored = true;
            return target;
        }
    }
    if (BlockedOnCanvas(screen)) {
        // Finds the blocker in the same order as BlockedOnCanvas: the canvas collider first, then
        // the first UI hit.
        Platform::Collider2D* hit = PointTest(CanvasCameraOf(), screen);
        target.blocker = hit ? &hit->Object() : nullptr;
        if (!target.blocker)
            if (auto* events = Platform::EventSystem::Current()) {
                auto hits = events->RaycastAll(screen);
                if (!hits.empty()) target.blocker = hits.front().object.Get();
            }
        return target;
    }
    Platform::Collider2D* hit = PointTest(currentCamera(), screen);
    if (InteractiveOf(hit)) target.clicked = &hit->Object();
    else if (hit) target.blocker = &hit->Object();
    return target;
}

void InteractiveRayCaster::Press(Vec2 screen) {
    // A blocked press does not set isDown, so the release that follows is dropped even over a free
    // spot.
    if (BlockedOnCanvas(screen)) return;
    isDown = true;
    downPos = {screen, 0};
}

void InteractiveRayCaster::Release(Vec2 screen) {
    if (!isDown) return;
    // Cleared before the checks below, so a rejected release does not leave the press open.
    isDown = false;
    // Exactly DeadZone pixels still counts as a tap.
    if (Vec3::Distance(downPos, {screen, 0}) > DeadZone) return;
    if (!LevelManager::IsGameRunning()) return;
    if (SceneObject* room = OpenedRoom()) {
        Platform::RectTransform* rect = room->GetRectTransform();
        Platform::Camera* camera = currentCamera();
        if (!rect || !camera || !rect->ContainsWorldPoint(camera->ScreenToWorldPoint({screen, 0}).XY())) return;
    }
    if (BlockedOnCanvas(screen)) return;
    Platform::Collider2D* hit = PointTest(currentCamera(), screen);
    if (IInteractive* interactive = InteractiveOf(hit)) {
        interactive->OnClick();
        return;
    }
    Miss(screen);
}

void InteractiveRayCaster::Miss(Vec2 screen) {
    if (HasSound(AudioOnErrorClick)) AudioOnErrorClick.Play(1.0f);
    // Sound and effect are independent: without a template the miss can still be heard.
    if (!ObjectOnClick) return;
    SceneObject* room = OpenedRoom();
    Platform::Camera* camera = room ? CanvasCameraOf() : SceneCameraOf();
    if (!camera) return;
    Vec3 world = camera->ScreenToWorldPoint({screen, 0});
    // Inside a room the effect lives under the canvas camera, which draws it over the canvases.
    SceneObject* parent = room ? &camera->Object() : nullptr;
    SceneObject* effect = Platform::Instantiate(*ObjectOnClick, Vec3{world.x, world.y, MissEffectZ}, parent);
    if (!effect) return;
    effect->GetTransform().SetLocalEulerAngles({0, 0, 0});
    if (!room) {
        // Keeps its size on screen at any zoom.
        float k = Scale * camera->orthographicSize;
        // With Scale 0.2, a camera size of 5 gives k = 1 and a size of 10 gives 2, matching the
        // doubled view height.
        effect->GetTransform().SetLocalScale(effect->GetTransform().LocalScale() * k);
    }
    Vec3 p = effect->GetTransform().Position();
    // Sets the world depth again, so it is MissEffectZ whatever the parent's transform did to the
    // spawn position.
    effect->GetTransform().SetPosition({p.x, p.y, MissEffectZ});
}

void InteractiveRayCaster::Update() {
    // The primary pointer: the mouse, or the first finger that goes down while none is tracked.
    for (const Platform::InputEvent& e : Platform::Input::FrameEvents()) {
        if (e.kind == Platform::InputEvent::Kind::PointerDown) {
            // -1 means no pointer is tracked. A second finger is ignored until the first one is
            // released, and mouse buttons other than 0 do not start a tap.
            if (trackedPointer != -1 || (e.isMouse && e.mouseButton != 0)) continue;
            trackedPointer = e.pointerId;
            Press(e.position);
        } else if (e.kind == Platform::InputEvent::Kind::PointerUp && e.pointerId == trackedPointer) {
            // Releasing another mouse button must not end the tap that button 0 still holds.
            if (e.isMouse && e.mouseButton != 0) continue;
            trackedPointer = -1;
            Release(e.position);
        }
    }
    // A pointer that went away without a release (focus lost, the source reset) is forgotten.
    if (trackedPointer == -1) return;
    for (int i = 0; i < Platform::Input::TouchCount(); ++i)
        if (Platform::Input::GetTouch(i).fingerId == trackedPointer) return;
    trackedPointer = -1;
    // The open press goes with the pointer, so a later release cannot complete it as a click.
    isDown = false;
}

void InteractiveRayCaster::Describe(Platform::FieldVisitor& f) {
    f("DeadZone", DeadZone);
    f("AudioOnErrorClick", AudioOnErrorClick);
    f("ObjectOnClick", ObjectOnClick);
    f("Scale", Scale);
    f("PassThrough", PassThrough);
}

}  // namespace Quillmere

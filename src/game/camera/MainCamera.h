#pragma once
// Drives the level's orthographic scene camera: a one-finger drag pans, a pinch or the wheel
// zooms (both with inertia once the finger lifts), every frame the usable view (the screen
// minus the UI strips that CameraUiBound measures) is held inside the level's bounds, and other
// parts fly the camera somewhere with AutoMove. Gestures come from the in-level canvas's camera
// swiper; the camera only consumes its events. One per scene, found on demand.
//
// Frame order: Update applies the size limits and the inertia, LateUpdate clamps to the level.
// Nothing moves while canMove() is false (no level, in the menu, an auto move running, or the
// room window opened); the inertia is then kept, not decayed.
#include <optional>

#include "game/core/SimpleSingleton.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/render/Camera.h"
#include "platform/services/StateDump.h"

namespace VeskPack::UI {
class Swiper;
}

namespace Quillmere {

// An axis-aligned box by its centre and half sizes (the z extent is always 0 here).
struct CameraBounds {
    Platform::Vec3 center;
    Platform::Vec3 extents;
    Platform::Vec3 size() const { return extents * 2; }
};

class MainCamera : public VeskPack::SimpleSingleton<MainCamera> {
public:
    QM_TYPE(MainCamera)

    // The smallest size any clamp allows (the engine's own floor under MinZoom).
    static constexpr float AbsoluteMinZoom = 1.047812e-6f;
    static constexpr float SetZoomCap = 25000;
    static constexpr float MuteZoneDepth = 10000;

    Platform::Ref<Platform::Camera> Camera;        // the scene camera (this object's camera when unset)
    Platform::Ref<Platform::Camera> CanvasCamera;  // the camera of the UI canvas
    bool LimitSizeForY = true;
    bool LimitSizeForX = true;
    Platform::Vec2 BoundsOffsetX;  // x: left edge shift, y: right edge shift (world units, + right)
    Platform::Vec2 BoundsOffsetY;  // x: bottom edge shift, y: top edge shift (written by CameraUiBound)
    float MoveSensitivity = 0.1f;
    float ZoomSensitivity = 0.1f;
    float ZoomMoveSensitivity = 0.1f;
    float MinZoom = AbsoluteMinZoom;
    float MaxZoom = 20.8113f;
    bool ChangeZPosByZoom = true;
    Platform::AnimationCurve ZposCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    float MaxZpos = 100;
    float MinZpos = 10;
    float MoveDeceleration = 0.5f;
    float ZoomDeceleration = 0.5f;
    float AutoMoveSpeed = 1;
    Platform::AnimationCurve AutoMoveCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    Platform::AnimationCurve AutoZoomCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);

    bool isAutoMove() const { return autoMove; }
    bool isMoving = false;
    Platform::Vec2 moveSpeed;
    float zoomSpeed = 0;
    Platform::Vec3 lastZoomPos;
    Platform::Vec3 defaultPos;
    float defaultZoom = 5;
    Platform::RoutineHandle moveCameraToCor;

    // The scene camera, or null.
    Platform::Camera* SceneCamera() const;
    float Size() const;
    Platform::Vec3 Position() const;

    // Gestures (ignored unless canMove()).
    void Move(Platform::Vec2 dir);
    void Zoom(Platform::Vec2 pos, float value);
    // Sets the size with its limits and the depth rule; everything that changes the size uses it.
    void SetZoom(float value);
    void MoveTo(Platform::Vec3 pos);  // x and y; z unchanged
    void MoveToWithBounds(Platform::Vec3 pos);
    // Flies to pos and zoom. moveTime > 0: takes that long; otherwise flies at AutoMoveSpeed world
    // units per second, and a zoom <= -1 keeps the size. Stops a running auto move first.
    Platform::RoutineHandle AutoMove(Platform::Vec3 pos, float zoom, float moveTime);
    void ResetPositionAndZoom();
    void MoveCameraToMuteZone();
    void UpdateBounds(bool ignoreCanMove);
    // Strictly inside RealCameraBounds in x and y.
    bool isObjectInBounds(Platform::Vec2 objPlace) const;

    // Derived values, world units.
    Platform::Vec2 CameraWidthHeight() const { return CameraWidthHeight(Size()); }
    Platform::Vec2 CameraWidthHeight(float customSize) const;
    Platform::Vec2 boundsScale() const;
    Platform::Vec2 boundsOffsetCenter() const;
    Platform::Vec3 GetCameraSizeByOrthographicSize(float size, bool withScale) const;
    CameraBounds GetBoundsByOrthographicSize(float size) const;
    CameraBounds RealCameraBounds() const { return GetBoundsByOrthographicSize(Size()); }
    bool isLevel() const;
    bool canMove() const;

    // Swiper events (the camera swiper of the game canvas is connected on the first frame).
    void OnBeginDrag() { isMoving = true; }
    void OnEndDrag() { isMoving = false; }
    // Listens to this gesture surface from now on (null: to none). Start connects the game
    // canvas's camera swiper.
    void ConnectSwiper(VeskPack::UI::Swiper* swiper);

    // The "camera" section of the driver's dump: where the camera is, how far it zooms, the usable
    // view and whether it may move now.
    Platform::StateDump::Value DumpState() const;

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Platform::Routine AutoMoveRoutine(Platform::Vec3 pos, float zoom, float moveTime);
    void SetSizeRaw(float size);
    static VeskPack::UI::Swiper* CameraSwiper();
    static bool RoomWindowOpened();

    bool autoMove = false;
    // The two halves of the running auto move, started side by side by moveCameraToCor.
    Platform::RoutineHandle movePositionCor;
    Platform::RoutineHandle moveSizeCor;
    Platform::SubscriptionBag hubSubscriptions;
    Platform::SubscriptionBag swiperSubscriptions;
    std::optional<Platform::StateDumpSection> dump;
};

}  // namespace Quillmere

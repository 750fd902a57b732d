/*
 * Drives the level camera: swiper drags and zoom gestures become Move and Zoom, Update lets the
 * last speeds run out after a release, and LateUpdate pulls the view back inside the level. The
 * limits apply to the usable view, which BoundsOffsetX and BoundsOffsetY cut out of the full one.
 * AutoMove flies the camera with two routines and sets autoMove, which makes canMove refuse player
 * input until the size routine ends. Hub events shift the camera's depth while a level loads or
 * the menu is entered, and a loaded level restores the x, y and zoom recorded in Start.
 */
#include "game/camera/MainCamera.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/Level.h"
#include "game/screens/GameCanvas.h"
#include "game/ui/Lerper.h"
#include "game/ui/Swiper.h"
#include "platform/anim/CurveFields.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Time.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(MainCamera);

using Platform::Vec2;
using Platform::Vec3;

namespace {
Level* CurrentLevel() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? dynamic_cast<Level*>(manager->currentLevel()) : nullptr;
}
}  // namespace

Platform::Camera* MainCamera::SceneCamera() const {
    // The assigned reference wins; a camera on this same object is the fallback.
    if (Platform::Camera* c = Camera.Get()) return c;
    return GetComponent<Platform::Camera>();
}

float MainCamera::Size() const {
    Platform::Camera* c = SceneCamera();
    return c ? c->orthographicSize : 0;
}

void MainCamera::SetSizeRaw(float size) {
    if (Platform::Camera* c = SceneCamera()) c->orthographicSize = size;
}

Vec3 MainCamera::Position() const { return GetTransform().Position(); }

Vec2 MainCamera::CameraWidthHeight(float s) const {
    Platform::Camera* c = SceneCamera();
    float aspect = c ? c->Aspect() : 1;
    // Orthographic size is half the view height, so size 5 at aspect 1.6 gives 16 by 10.
    return {2 * s * aspect, 2 * s};
}

// The share of the view left free by the UI. In each offset, x is the part covered at the low
// edge, as a positive number, and y the part at the high edge, as a negative one. A height of 10
// with BoundsOffsetY (1, -0.5) gives (10 - 1.5) / 10 = 0.85. A zero-sized view returns 1 to avoid
// dividing by zero.
Vec2 MainCamera::boundsScale() const {
    Vec2 wh = CameraWidthHeight();
    if (wh.x == 0 || wh.y == 0) return {1, 1};
    return {(wh.x - (BoundsOffsetX.x - BoundsOffsetX.y)) / wh.x, (wh.y - (BoundsOffsetY.x - BoundsOffsetY.y)) / wh.y};
}

Vec2 MainCamera::boundsOffsetCenter() const {
    // The centre moves away from the more covered edge: BoundsOffsetY (1, -0.5) shifts it up by
    // 0.25.
    return {(BoundsOffsetX.x + BoundsOffsetX.y) / 2, (BoundsOffsetY.x + BoundsOffsetY.y) / 2};
}

Vec3 MainCamera::GetCameraSizeByOrthographicSize(float size, bool withScale) const {
    Vec2 wh = CameraWidthHeight(size);
    if (withScale) wh = wh * boundsScale();
    return {wh.x, wh.y, 0};
}

CameraBounds MainCamera::GetBoundsByOrthographicSize(float size) const {
    Vec3 p = Position();
    Vec2 offset = boundsOffsetCenter();
    return {{p.x + offset.x, p.y + offset.y, p.z}, GetCameraSizeByOrthographicSize(size, true) / 2};
}

bool MainCamera::isObjectInBounds(Vec2 objPlace) const {
    CameraBounds b = RealCameraBounds();
    // The comparisons are strict, so a point exactly on the edge is outside.
    return objPlace.x > b.center.x - b.extents.x && objPlace.x < b.center.x + b.extents.x &&
           objPlace.y > b.center.y - b.extents.y && objPlace.y < b.center.y + b.extents.y;
}

bool MainCamera::isLevel() const {
    LevelManager* manager = LevelManager::Instance();
    return manager && manager->currentLevel();
}

bool MainCamera::RoomWindowOpened() {
    GameCanvas* canvas = GameCanvas::Instance();
    return canvas && canvas->RoomWindowOpened();
}

VeskPack::UI::Swiper* MainCamera::CameraSwiper() {
    GameCanvas* canvas = GameCanvas::Instance();
    return canvas ? canvas->CameraSwiper.Get() : nullptr;
}

// The gate for Move, Zoom, Update and the regular bounds check. It is false during a flight, so
// the flight's callbacks go through MoveToWithBounds and SetZoom, which do not depend on it.
bool MainCamera::canMove() const {
    if (!isLevel() || autoMove || RoomWindowOpened()) return false;
    LevelManager* manager = LevelManager::Instance();
    return manager && !manager->InMenu();
}

void MainCamera::Move(Vec2 dir) {
    if (!canMove()) return;
    moveSpeed = dir;
    float size = Size();
    Vec3 p = Position();
    // Scaling by the size makes one drag cover the same share of the screen at any zoom.
    p.x -= dir.x * MoveSensitivity * size;
    p.y -= dir.y * MoveSensitivity * size;
    GetTransform().SetPosition(p);
}

void MainCamera::Zoom(Vec2 pos, float value) {
    if (!canMove()) return;
    zoomSpeed = value;
    lastZoomPos = {pos.x, pos.y, 0};
    Vec3 before = GetCameraSizeByOrthographicSize(Size(), false);
    // A positive value zooms in: with ZoomSensitivity 0.1 and value 1, size 5 becomes 4.5 before
    // the limits.
    SetZoom(Size() * (1 - ZoomSensitivity * value));
    Vec3 after = GetCameraSizeByOrthographicSize(Size(), false);
    // Read after SetZoom, which may have changed z; an earlier copy would write the old depth
    // back.
    Vec3 p = Position();
    // Half the size change keeps the edge at pos 1 in place when ZoomMoveSensitivity is 1. If the
    // width goes from 16 to 12, the centre moves by 2, and the right edge stays at 2 + 6 = 8 from
    // the old centre.
    p.x += pos.x * (before.x - after.x) * 0.5f * ZoomMoveSensitivity;
    p.y += pos.y * (before.y - after.y) * 0.5f * ZoomMoveSensitivity;
    GetTransform().SetPosition(p);
}

void MainCamera::SetZoom(float value) {
    float size = value;
    if (size <= MinZoom) size = MinZoom + 1e-7f;
    else if (size > SetZoomCap) size = SetZoomCap;
    // Applied last, so MaxZoom wins if the limits contradict each other.
    if (size > MaxZoom) size = MaxZoom;
    SetSizeRaw(size);
    if (!ChangeZPosByZoom) return;
    // t runs from 0 at MaxZoom to 1 at MinZoom: with limits 2 and 6, size 3 gives (3 - 6) / (2 -
    // 6) = 0.75. Equal limits give 0 instead of a division by zero.
    float t = MaxZoom == MinZoom ? 0 : Platform::Mathf::Clamp01((size - MaxZoom) / (MinZoom - MaxZoom));
    float e = Platform::Mathf::Clamp01(ZposCurve.Evaluate(t));
    Vec3 p = Position();
    p.z = MaxZpos + (MinZpos - MaxZpos) * e;
    GetTransform().SetPosition(p);
}

void MainCamera::MoveTo(Vec3 pos) {
    Vec3 p = Position();
    // The z passed in is ignored, because depth is controlled separately by SetZoom and
    // MoveCameraToMuteZone.
    GetTransform().SetPosition({pos.x, pos.y, p.z});
}

void MainCamera::MoveToWithBounds(Vec3 pos) {
    MoveTo(pos);
    // Has to pass true: during a flight canMove is false and the check would otherwise be skipped.
    UpdateBounds(true);
}

void MainCamera::ResetPositionAndZoom() {
    MoveTo(defaultPos);
    SetZoom(defaultZoom);
}

void MainCamera::MoveCameraToMuteZone() {
    Vec3 p = Position();
    GetTransform().SetPosition({p.x, p.y, p.z - MuteZoneDepth});
}

void MainCamera::UpdateBounds(bool ignoreCanMove) {
    if (!canMove() && !ignoreCanMove) return;
    Level* level = CurrentLevel();
    if (!level) return;
    Platform::Rect r = level->GetBounds();
    Vec3 L{r.Center(), 0};
    Vec3 E{r.width / 2, r.height / 2, 0};
    // A level with practically no extent sets no limits; otherwise the fits below would zoom
    // toward zero.
    if ((E * 2).Length() < 0.001f) return;

    CameraBounds c = RealCameraBounds();
    Vec3 p = Position();
    if (2 * c.extents.y > 2 * E.y) {
        MoveTo({c.center.x, L.y, 0});
        // The usable height is 2 * size * scale, so a level 8 high at scale 0.8 gives 8 / 1.6 = 5.
        if (LimitSizeForY) SetZoom(2 * E.y / (2 * boundsScale().y));
    } else if (c.center.y + c.extents.y > L.y + E.y) {
        // Puts the top of the usable view on the level's top. The difference between the two
        // centres is the UI offset and must come out again, since MoveTo places the camera itself:
        // top 10, extent 4 and offset 0.25 give 5.75, and 5.75 + 0.25 + 4 = 10. The other three
        // edges work the same way.
        MoveTo({p.x, (L.y + E.y) - (c.extents.y + (c.center.y - p.y)), 0});
    } else if (c.center.y - c.extents.y < L.y - E.y) {
        MoveTo({p.x, (L.y - E.y) + (c.extents.y - (c.center.y - p.y)), 0});
    }

    // The vertical step may have moved or resized the view, so the horizontal one starts from
    // fresh values.
    c = RealCameraBounds();
    p = Position();
    if (2 * c.extents.x > 2 * E.x) {
        MoveTo({L.x, c.center.y, 0});
        Platform::Camera* camera = SceneCamera();
        // A level 16 wide at aspect 1.6 gives a size of 16 / 1.6 * 0.5 = 5.
        float aspect = camera ? camera->Aspect() : 1;
        // The horizontal fit uses the full camera width, not the usable part.
        if (LimitSizeForX) SetZoom(2 * E.x / aspect * 0.5f);
    } else if (c.center.x + c.extents.x > L.x + E.x) {
        MoveTo({(L.x + E.x) - (c.extents.x + (c.center.x - p.x)), p.y, 0});
    } else if (c.center.x - c.extents.x < L.x - E.x) {
        MoveTo({(L.x - E.x) + (c.extents.x - (c.center.x - p.x)), p.y, 0});
    }
}

Platform::RoutineHandle MainCamera::AutoMove(Vec3 pos, float zoom, float moveTime) {
    // Set before the routines start, so player input is refused at once.
    autoMove = true;
    // Both halves of the previous flight stop, so it can neither pull the camera back to its old
    // target nor keep it moving after this one ends.
    StopRoutine(moveCameraToCor);
    StopRoutine(movePositionCor);
    StopRoutine(moveSizeCor);
    moveCameraToCor = StartRoutine(AutoMoveRoutine(pos, zoom, moveTime), "MainCamera.AutoMove");
    return moveCameraToCor;
}

Platform::Routine MainCamera::AutoMoveRoutine(Vec3 pos, float zoom, float moveTime) {
    float startSize = Size();
    Vec3 startPos = Position();
    float target = zoom;
    float speed;
    if (moveTime > 0) {
        // The speed is the reciprocal of the time: 2 gives 0.5. The zoom is passed on as given
        // here, and SetZoom limits the values it receives.
        speed = 1 / moveTime;
    } else {
        // A zoom of -1 or less keeps the current size; one between -1 and MinZoom is raised to
        // MinZoom.
        if (zoom <= -1) target = startSize;
        else if (zoom < MinZoom) target = MinZoom;
        float distance = Vec3::Distance(startPos, pos);
        // A distance of 20 at AutoMoveSpeed 10 gives 0.5. With no distance to cover, infinity
        // stands in for the division by zero.
        speed = distance > 0 ? AutoMoveSpeed / distance : std::numeric_limits<float>::infinity();
    }
    movePositionCor = StartRoutine(VeskPack::Help::Lerper::LerpVector3IE(startPos, pos, speed, AutoMoveCurve,
                                                                         [this](Vec3 p) { MoveToWithBounds(p); }),
                                   "MainCamera.AutoMove.Position");
    moveSizeCor = StartRoutine(
        VeskPack::Help::Lerper::LerpFloatIE(startSize, target, speed, AutoZoomCurve, [this](float s) { SetZoom(s); }),
        "MainCamera.AutoMove.Size");
    Platform::RoutineHandle size = moveSizeCor;
    // The size routine alone decides when control returns; the position routine gets the same
    // speed but is not awaited.
    co_await size;
    autoMove = false;
}

void MainCamera::Awake() { SimpleSingleton::Awake(); }

void MainCamera::OnEnable() { dump.emplace("camera", [this] { return DumpState(); }); }

void MainCamera::OnDisable() { dump.reset(); }

namespace {
// The shortest decimal that reads back as the same float, so dumps stay readable and stable.
double ShortestFloat(float value) {
    char buffer[32];
    // Turns 0.1f into 0.1, where a plain widening to double would show the float's rounding error.
    // One byte is held back for the terminator that strtod needs.
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}
Platform::StateDump::Value Point(Vec2 p) { return Platform::StateDump::Value::array({ShortestFloat(p.x), ShortestFloat(p.y)}); }
}  // namespace

Platform::StateDump::Value MainCamera::DumpState() const {
    CameraBounds usable = RealCameraBounds();
    Platform::StateDump::Value v = Platform::StateDump::Value::object();
    v["position"] = Point(Position().XY());
    v["size"] = ShortestFloat(Size());
    v["depth"] = ShortestFloat(Position().z);
    v["zoomLimits"] = Point({MinZoom, MaxZoom});
    v["usable"] = {{"center", Point(usable.center.XY())}, {"extents", Point(usable.extents.XY())}};
    v["canMove"] = canMove();
    v["dragging"] = isMoving;
    v["autoMove"] = autoMove;
    return v;
}

void MainCamera::Start() {
    // Recorded before the hub subscriptions below, so no hub event handled here can have shifted
    // the camera first.
    defaultPos = Position();
    defaultZoom = Size();
    ConnectSwiper(CameraSwiper());
    EventsManager* hub = EventsManager::Instance();
    hubSubscriptions += hub->LevelStartLoad.Add(
        [this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) { MoveCameraToMuteZone(); });
    hubSubscriptions += hub->StartGoingToMenu.Add([this] { MoveCameraToMuteZone(); });
    hubSubscriptions += hub->LevelLoaded.Add(
        [this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) { ResetPositionAndZoom(); });
}

void MainCamera::ConnectSwiper(VeskPack::UI::Swiper* swiper) {
    // Dropping the old tokens first lets this be called again, with another swiper or null,
    // without handling a gesture twice.
    swiperSubscriptions.Clear();
    if (!swiper) return;
    swiperSubscriptions += swiper->BeginDragEvent.Add([this](const Platform::PointerEventData&) { OnBeginDrag(); });
    swiperSubscriptions += swiper->EndDragEvent.Add([this](const Platform::PointerEventData&) { OnEndDrag(); });
    swiperSubscriptions += swiper->MoveDeltaEvent.Add([this](Vec2 d) { Move(d); });
    swiperSubscriptions += swiper->AltMoveDeltaEvent.Add([this](Vec2 d) { Move(d); });
    swiperSubscriptions += swiper->ZoomEvent.Add([this](Vec2 centre, float amount) { Zoom(centre, amount); });
}

void MainCamera::Update() {
    if (!canMove()) return;
    float size = Size();
    if (size <= MinZoom) size = MinZoom + 1e-7f;
    if (size < AbsoluteMinZoom) size = AbsoluteMinZoom;
    if (size > MaxZoom) size = MaxZoom;
    // Sets the size directly, so this clamp leaves the depth alone.
    SetSizeRaw(size);
    if (!isMoving) {
        // Move and Zoom store the reduced speeds again, so they shrink by the factor on each frame
        // without a drag: 0.9 takes 1 to 0.9, then 0.81.
        Move(moveSpeed * MoveDeceleration);
        Zoom(lastZoomPos.XY(), zoomSpeed * ZoomDeceleration);
    }
}

// Comes after Update, so the glide of the same frame is corrected too.
void MainCamera::LateUpdate() { UpdateBounds(false); }

void MainCamera::Describe(Platform::FieldVisitor& f) {
    f("Camera", Camera);
    f("CanvasCamera", CanvasCamera);
    f("LimitSizeForY", LimitSizeForY);
    f("LimitSizeForX", LimitSizeForX);
    f("BoundsOffsetX", BoundsOffsetX);
    f("BoundsOffsetY", BoundsOffsetY);
    f("MoveSensitivity", MoveSensitivity);
    f("ZoomSensitivity", ZoomSensitivity);
    f("ZoomMoveSensitivity", ZoomMoveSensitivity);
    f("MinZoom", MinZoom);
    f("MaxZoom", MaxZoom);
    f("ChangeZPosByZoom", ChangeZPosByZoom);
    f("ZposCurve", ZposCurve);
    f("MaxZpos", MaxZpos);
    f("MinZpos", MinZpos);
    f("MoveDeceleration", MoveDeceleration);
    f("ZoomDeceleration", ZoomDeceleration);
    f("AutoMoveSpeed", AutoMoveSpeed);
    f("AutoMoveCurve", AutoMoveCurve);
    f("AutoZoomCurve", AutoZoomCurve);
}

}  // namespace Quillmere

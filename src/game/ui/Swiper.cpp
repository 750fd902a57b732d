/*
 * Combines pointer callbacks with per-frame polling to produce gesture events. The drag callbacks
 * yield movement, swipes and pulls, while Update polls for pinches, two-finger movement and the
 * wheel. The two halves meet in wasZoom: a pinch sets it, OnDrag then holds back movement, and
 * Update clears it once no touch is left.
 */
#include "game/ui/Swiper.h"

#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace VeskPack::UI {
using Platform::Input;
using Platform::Vec2;
QM_REGISTER_COMPONENT(Swiper);

namespace {
// Input positions are top-left, y down; the swiper speaks bottom-left, y up.
Vec2 YUp(Vec2 screenTopLeft) { return {screenTopLeft.x, Platform::Screen::Size().y - screenTopLeft.y}; }
// A movement has no origin, so only the sign of y changes and the screen height plays no part.
Vec2 YUpDelta(Vec2 delta) { return {delta.x, -delta.y}; }
}  // namespace

void Swiper::Describe(Platform::FieldVisitor& f) {
    f("SwipeDeathZone", SwipeDeathZone);
    f("PullDeathZone", PullDeathZone);
    f("MoveDeltaSensitivity", MoveDeltaSensitivity);
    f("AltMoveDeltaSensitivity", AltMoveDeltaSensitivity);
    f("ZoomSensitivity", ZoomSensitivity);
    f("MouseZoomSensitivity", MouseZoomSensitivity);
}

Vec2 Swiper::NormalizedScreenPoint(Vec2 screenTopLeft) {
    Vec2 size = Platform::Screen::Size();
    Vec2 p = YUp(screenTopLeft);
    // On a 1000 x 500 screen the input point (750, 125) becomes (750, 375) with y up, which gives
    // (0.5, 0.5).
    return {2 * (p.x / size.x - 0.5f), 2 * (p.y / size.y - 0.5f)};
}

void Swiper::OnBeginDrag(Platform::PointerEventData& e) {
    canSwipe = true;
    startTapPoint = YUp(e.position);
    BeginDragEvent.Raise(e);
}

void Swiper::OnDrag(Platform::PointerEventData& e) {
    if (!wasZoom && Input::TouchCount() == 1) {
        movedDeltaValue = YUpDelta(e.delta) * MoveDeltaSensitivity;
        MoveDeltaEvent.Raise(movedDeltaValue);
    }
    Vec2 position = YUp(e.position);
    if (canSwipe) {
        Vec2 direction;
        float dx = position.x - startTapPoint.x;
        float dy = position.y - startTapPoint.y;
        // With the default zone of 50, an offset of (60, 80) counts as a swipe to the right
        // although the vertical travel is longer.
        if (dx > SwipeDeathZone) direction = {1, 0};
        else if (dx < -SwipeDeathZone) direction = {-1, 0};
        else if (dy > SwipeDeathZone) direction = {0, 1};
        else if (dy < -SwipeDeathZone) direction = {0, -1};
        if (direction != Vec2{}) {
            canSwipe = false;
            SwipeEvent.Raise(direction);
        }
    }
    // Points from the pointer back to the start: start (100, 100) and pointer (130, 60) give (-30,
    // 40), of length 50.
    Vec2 pull = startTapPoint - position;
    if (pull.Length() > PullDeathZone) {
        pullDirectionValue = pull;
        PullEvent.Raise(pull);
    }
    DragEvent.Raise(e);
}

void Swiper::OnEndDrag(Platform::PointerEventData& e) {
    canSwipe = true;
    // Cleared before EndDragEvent, so its listeners already read zero from pullDirection and
    // movedDelta.
    pullDirectionValue = {};
    movedDeltaValue = {};
    EndDragEvent.Raise(e);
}

void Swiper::OnPointerEnter(Platform::PointerEventData&) { mouseInZone = true; }
void Swiper::OnPointerExit(Platform::PointerEventData&) { mouseInZone = false; }

void Swiper::Update() {
    if (Input::TouchCount() == 0) wasZoom = false;
    Zoom();
    AltMove();
}

void Swiper::Zoom() {
    if (Input::TouchCount() == 2) {
        Vec2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
        float distance = Vec2::Distance(a, b);
        // The first pinch frame only records the distance; comparing with what an earlier pinch
        // left in lastDeltaZoom would make the zoom jump.
        if (!isZoom) {
            isZoom = true;
            wasZoom = true;
        } else {
            float amount = (lastDeltaZoom - distance) * ZoomSensitivity;
            // The sign is turned round on sending: fingers going from 200 to 230 pixels apart give
            // -0.3 at the default sensitivity, raised as +0.3.
            if (std::fabs(amount) > 0.01f) ZoomEvent.Raise(NormalizedScreenPoint((a + b) * 0.5f), -amount);
        }
        // Updated even when no event was sent, so changes below the threshold do not add up over
        // frames.
        lastDeltaZoom = distance;
        return;
    }
    isZoom = false;
    if (mouseInZone) {
        float wheel = Input::MouseScrollDelta();
        // With the defaults, a scroll value of 1 gives 50 * 0.01 = 0.5.
        ZoomEvent.Raise(NormalizedScreenPoint(Input::MousePosition()), MouseZoomSensitivity * (wheel * AltMoveDeltaSensitivity));
    }
}

void Swiper::AltMove() {
    if (Input::TouchCount() != 2) return;
    // Opposite finger movements cancel in the mean, so an even pinch gives no movement.
    Vec2 mean = (Input::GetTouch(0).deltaPosition + Input::GetTouch(1).deltaPosition) * 0.5f;
    altMovedDeltaValue = YUpDelta(mean) * AltMoveDeltaSensitivity;
    AltMoveDeltaEvent.Raise(altMovedDeltaValue);
}

}  // namespace VeskPack::UI

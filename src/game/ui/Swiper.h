#pragma once
// A gesture surface: turns drags, swipes, pulls, two-finger pinches and movement, and the mouse
// wheel over its rectangle into events (the level camera listens to one). It needs a graphic
// that receives ray casts (an invisible image will do) to get the pointer notifications.
//
// Payloads, all in screen pixels with the origin at the BOTTOM left and y up (so a finger moving
// up gives a positive y, and content that follows the finger moves by -delta):
//   MoveDeltaEvent(d)     one finger dragging: this drag step's pointer movement x MoveDeltaSensitivity;
//                         not after a pinch until every finger was lifted
//   AltMoveDeltaEvent(d)  two fingers down: the mean of their movement this frame x AltMoveDeltaSensitivity
//   ZoomEvent(c, amount)  c: pinch midpoint or mouse pointer, -1 at the left/bottom edge, 0 at the
//                         centre, +1 at the right/top edge; amount > 0 zooms in. Pinch: change of the
//                         finger distance since last frame x ZoomSensitivity, sent only when its
//                         magnitude exceeds 0.01 (fingers spreading are positive). Wheel: every frame
//                         the pointer is over the surface, notches x AltMoveDeltaSensitivity x
//                         MouseZoomSensitivity (0 on frames without a wheel turn)
//   SwipeEvent(dir)       once per drag, the first time it leaves SwipeDeathZone: (1,0) right,
//                         (-1,0) left, (0,1) up, (0,-1) down; horizontal is tested first
//   PullEvent(p)          while dragging: drag start - pointer, when longer than PullDeathZone
//   BeginDragEvent, DragEvent, EndDragEvent   the pointer notifications, forwarded
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/ui/EventHandlers.h"

namespace VeskPack::UI {

class Swiper : public Platform::Component,
               public Platform::IBeginDragHandler,
               public Platform::IDragHandler,
               public Platform::IEndDragHandler,
               public Platform::IPointerEnterHandler,
               public Platform::IPointerExitHandler {
public:
    QM_TYPE(Swiper)

    float SwipeDeathZone = 50;
    float PullDeathZone = 1;
    float MoveDeltaSensitivity = 0.01f;
    float AltMoveDeltaSensitivity = 0.01f;
    float ZoomSensitivity = 0.01f;
    float MouseZoomSensitivity = 50;

    Platform::Event<Platform::Vec2> SwipeEvent;
    Platform::Event<Platform::Vec2> MoveDeltaEvent;
    Platform::Event<Platform::Vec2, float> ZoomEvent;
    Platform::Event<Platform::Vec2> AltMoveDeltaEvent;
    Platform::Event<Platform::Vec2> PullEvent;
    Platform::Event<const Platform::PointerEventData&> BeginDragEvent;
    Platform::Event<const Platform::PointerEventData&> EndDragEvent;
    Platform::Event<const Platform::PointerEventData&> DragEvent;

    // The last reported values.
    Platform::Vec2 movedDelta() const { return movedDeltaValue; }
    Platform::Vec2 altMovedDelta() const { return altMovedDeltaValue; }
    Platform::Vec2 pullDirection() const { return pullDirectionValue; }
    bool MouseInZone() const { return mouseInZone; }
    bool IsZoom() const { return isZoom; }
    bool WasZoom() const { return wasZoom; }

    // A screen point (top-left origin, as input gives it) as -1..1 per axis with y up.
    static Platform::Vec2 NormalizedScreenPoint(Platform::Vec2 screenTopLeft);

    void Describe(Platform::FieldVisitor& f) override;
    void Update() override;
    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;
    void OnPointerEnter(Platform::PointerEventData& e) override;
    void OnPointerExit(Platform::PointerEventData& e) override;

private:
    void Zoom();
    void AltMove();

    bool canSwipe = true;
    float lastDeltaZoom = 0;  // the finger distance of the previous pinch frame
    bool isZoom = false;
    Platform::Vec2 startTapPoint;
    bool mouseInZone = false;
    bool wasZoom = false;
    Platform::Vec2 movedDeltaValue;
    Platform::Vec2 altMovedDeltaValue;
    Platform::Vec2 pullDirectionValue;
};

}  // namespace VeskPack::UI

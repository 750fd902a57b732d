#pragma once
// The pointer event data and the small handler interfaces a UI component implements to receive
// input from the EventSystem. A handler is found on the object that was hit or on its nearest
// parent that has one; every active and enabled component of that object implementing the
// interface receives the call.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Platform {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;            // mouse = 0, touch fingers 1, 2, ...
    Vec2 position;                // screen pixels, top-left origin
    Vec2 delta;                   // movement since the last event, screen pixels (y down)
    Vec2 pressPosition;           // where the press began
    Vec2 scrollDelta;             // wheel: y = notches (positive = away from the user)
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> pointerPress;  // the object that received the press
    Ref<SceneObject> pointerDrag;   // the object that receives drags
    Ref<SceneObject> pointerEnter;  // the object under the pointer (the hit itself)
    Ref<SceneObject> rawPointerPress;
    // Canvas world space (y up, bottom-left origin) of position and delta.
    Vec2 WorldPosition() const;
    Vec2 WorldDelta() const { return {delta.x, -delta.y}; }
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
// Sent to the drag target on press, before any drag (scroll views stop their inertia here).
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
// Selection: the object that last received a press and can be selected (input fields take keys).
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

}  // namespace Platform

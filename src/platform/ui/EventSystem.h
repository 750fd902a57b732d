#pragma once
// Routes pointer input to the user interface. Each frame (before component Updates) it reads the
// frame's raw input events and, for each pointer, ray casts into the canvases and sends press,
// release, click, begin-drag, drag, end-drag, enter/exit and scroll to the TOP-MOST object that
// accepts input: canvases by sort order, then hierarchy order (later siblings on top). Graphics
// with raycastTarget off, under a group that does not block ray casts, outside a clipping mask,
// or on a canvas whose GraphicRaycaster is disabled are passed through.
//
// A click needs the press and the release on the same handler object, and no drag in between:
// once the pointer moves dragThreshold pixels from the press, the drag target takes over and
// the pressed object gets its release without a click (so a button inside a scroll view does
// not fire when the list is dragged).
//
// Pressing in code: Click(object) sends press, release and click straight to the object's
// handlers (ignoring what covers it); TapAt(screenPoint) goes through the ray cast like a real
// finger. ScreenCenterOf(object) gives the point to tap.
#include <map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventHandlers.h"

namespace Platform {

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<SceneObject> object;  // the object whose graphic was hit
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;   // the canvas that drew it (root or sorting override)
    int sortingOrder = 0;
    int depth = 0;              // drawing index within its canvas; higher is on top
};

class EventSystem : public EngineSystem {
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    static EventSystem* Current();

    float dragThreshold = 10;  // pixels from the press before a drag begins

    // Everything under a screen point (top-left origin) that accepts input, top-most first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPosition) const;
    // True if the point is over a user-interface graphic that blocks input.
    bool IsPointerOverUI(Vec2 screenPosition) const { return !RaycastAll(screenPosition).empty(); }
    // Same, through the current event system (false when there is none).
    static bool PointerOverUI(Vec2 screenPosition);

    SceneObject* CurrentSelectedGameObject() const { return selected.Get(); }
    void SetSelectedGameObject(SceneObject* object);

    // Handles one raw input event now (Update does this for every event of the frame).
    void ProcessEvent(const InputEvent& e);
    // Press, release and click sent straight to an object's handlers; true if a click was delivered.
    bool Click(SceneObject& target);
    // A press and a release at a screen point through the ray cast; returns the object pressed.
    SceneObject* TapAt(Vec2 screenPosition);
    // The centre of an object's rectangle in screen pixels (top-left origin).
    static Vec2 ScreenCenterOf(const SceneObject& object);
    // True while this pointer is pressed.
    bool IsPointerDown(int pointerId = 0) const;

    void Update() override;

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
    };
    void PointerDown(PointerState& p, Vec2 position);
    void PointerMove(PointerState& p, Vec2 position);
    void PointerUp(PointerState& p, Vec2 position, bool isMouse);
    void Scroll(Vec2 position, float amount);
    void UpdateHover(PointerState& p, SceneObject* newEnter);
    SceneObject* TopHit(Vec2 screenPosition) const;

    Engine* engine = nullptr;
    Subscription frameHook;  // this system in the engine's frame
    std::map<int, PointerState> pointers;
    Ref<SceneObject> selected;
};

}  // namespace Platform

/*
 * Turns the frame's raw input into handler calls on scene objects. Update passes each event to
 * ProcessEvent, which picks the pointer's stored state and hands it to the press, move or release
 * step; the wheel needs no stored state. Those steps ask RaycastAll what lies under the point,
 * then reach handlers through ExecuteEvents. The state kept from press to release decides between
 * click and drag, so events must be processed in the order they arrived.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectMask2D.h"

namespace Platform {
namespace {
// The system constructed last. Destroying a different one leaves this as it is; destroying this
// one leaves none, even if an older system still exists.
EventSystem* current = nullptr;
}  // namespace

Vec2 PointerEventData::WorldPosition() const { return Canvas::ScreenToCanvas(position); }

EventSystem::EventSystem() {
    engine = &Engine::Get();
    frameHook = engine->AddSystem(this);
    current = this;
}

EventSystem::~EventSystem() {
    if (current == this) current = nullptr;
}

EventSystem* EventSystem::Current() { return current; }

bool EventSystem::PointerOverUI(Vec2 screenPosition) {
    return current && current->IsPointerOverUI(screenPosition);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPosition) const {
    std::vector<RaycastResult> hits;
    Vec2 world = Canvas::ScreenToCanvas(screenPosition);
    std::vector<Canvas*> canvases = Canvas::SortedRootCanvases();
    for (size_t ci = 0; ci < canvases.size(); ++ci) {
        Canvas* canvas = canvases[ci];
        float threshold = 0;
        if (auto* r = canvas->GetComponent<GraphicRaycaster>()) {
            // Only a disabled raycaster shuts a canvas out; a canvas with no raycaster at all is
            // still tested, with a threshold of 0.
            if (!r->IsActiveAndEnabled()) continue;
            threshold = r->alphaThreshold;
        }
        int depth = 0;
        size_t first = hits.size();
        canvas->Walk([&](SceneObject& o, const CanvasGroup::State& group) {
            for (auto* g : o.GetComponents<Graphic>()) {
                // Counted before the checks, so skipped graphics use up an index too and depth
                // remains the position in the walk.
                int d = depth++;
                if (!g->IsActiveAndEnabled() || !g->raycastTarget || !group.blocksRaycasts) continue;
                if (threshold > 0 && g->DrawColor(group.alpha).a < threshold) continue;
                if (!g->HitTest(world) || !RectMask2D::PassesMasks(o, world)) continue;
                hits.push_back({Ref<SceneObject>(&o), g, canvas, canvas->EffectiveSortingOrder(), d});
            }
        });
        // Within a canvas the last drawn is on top.
        std::reverse(hits.begin() + static_cast<long>(first), hits.end());
    }
    // Canvases were visited lowest first: move whole canvases so the top-most comes first.
    std::vector<RaycastResult> ordered;
    ordered.reserve(hits.size());
    // Reverses the order of the canvases but not the hits inside each one. With a lower canvas A
    // and an upper canvas B, hits holds a2, a1, b2, b1 and the result is b2, b1, a2, a1.
    for (size_t i = hits.size(); i-- > 0;) {
        size_t start = i;
        while (start > 0 && hits[start - 1].canvas == hits[i].canvas) --start;
        for (size_t k = start; k <= i; ++k) ordered.push_back(hits[k]);
        i = start;
    }
    return ordered;
}

SceneObject* EventSystem::TopHit(Vec2 screenPosition) const {
    auto hits = RaycastAll(screenPosition);
    return hits.empty() ? nullptr : hits.front().object.Get();
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    // Pressing the object that is already selected sends neither a deselect nor a select.
    if (selected.Get() == object) return;
    SceneObject* old = selected.Get();
    // Stored before the handlers run, so both OnDeselect and OnSelect find the new selection in
    // place. Either object may be null, which Execute ignores.
    selected = object;
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.pressed;
}

void EventSystem::Update() {
    // Comes before the events because their positions are converted to canvas space during hit
    // testing.
    Canvas::SyncScreenSize();
    for (const InputEvent& e : Input::FrameEvents()) ProcessEvent(e);
}

void EventSystem::ProcessEvent(const InputEvent& e) {
    using K = InputEvent::Kind;
    bool pointerEvent = e.kind == K::PointerDown || e.kind == K::PointerMove || e.kind == K::PointerUp;
    // Only the primary mouse button presses; other buttons still move the pointer.
    if (pointerEvent && e.isMouse && e.mouseButton != 0 && e.kind != K::PointerMove) return;
    // The first event of a pointer creates its entry here.
    if (pointerEvent) pointers[e.pointerId].data.pointerId = e.pointerId;
    switch (e.kind) {
        case K::PointerDown: PointerDown(pointers[e.pointerId], e.position); break;
        case K::PointerMove: PointerMove(pointers[e.pointerId], e.position); break;
        case K::PointerUp: {
            PointerUp(pointers[e.pointerId], e.position, e.isMouse);
            // A finger's state ends with its release, so a later touch with the same id starts
            // fresh. The mouse entry stays to keep its position and hover.
            if (!e.isMouse) pointers.erase(e.pointerId);
            break;
        }
        case K::Wheel: Scroll(e.position, e.amount); break;
        default: break;
    }
}

// Moving from one child of a panel to its sibling exits the first and enters the second, while the
// panel and its ancestors hear nothing. With a null newEnter there is no common ancestor, so the
// whole old chain is exited.
void EventSystem::UpdateHover(PointerState& p, SceneObject* newEnter) {
    SceneObject* old = p.data.pointerEnter.Get();
    if (old == newEnter) return;
    // Exit from the old chain up to (not including) the common ancestor, enter the new one likewise.
    SceneObject* common = nullptr;
    for (SceneObject* a = old; a && !common; a = a->Parent())
        for (SceneObject* b = newEnter; b; b = b->Parent())
            if (a == b) {
                common = a;
                break;
            }
    for (SceneObject* a = old; a && a != common; a = a->Parent())
        ExecuteEvents::Execute<IPointerExitHandler>(a, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    // Changed between the two loops: exit handlers still see the old object in pointerEnter, and
    // enter handlers see the new one.
    p.data.pointerEnter = newEnter;
    for (SceneObject* b = newEnter; b && b != common; b = b->Parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(b, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::PointerDown(PointerState& p, Vec2 position) {
    p.data.delta = position - p.data.position;
    // The distance from where the pointer was last seen is a jump, not a movement, when a new
    // press begins.
    if (!p.pressed) p.data.delta = {};
    p.data.position = position;
    p.data.pressPosition = position;
    p.data.dragging = false;
    p.data.eligibleForClick = true;
    p.pressed = true;
    SceneObject* hit = TopHit(position);
    UpdateHover(p, hit);

    // Pressing elsewhere drops the selection unless the new target can be selected.
    SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(hit));

    SceneObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    // An object that handles clicks but not presses must still be remembered, or PointerUp would
    // have nothing to match the click against.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    p.data.pointerPress = press;
    p.data.rawPointerPress = hit;
    // Looked up apart from the press, so a button and the scroll view around it can each hold
    // their own role until the pointer has moved far enough.
    SceneObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    p.data.pointerDrag = drag;
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
}

void EventSystem::PointerMove(PointerState& p, Vec2 position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    UpdateHover(p, TopHit(position));
    if (!p.pressed) return;
    SceneObject* drag = p.data.pointerDrag.Get();
    if (!drag) return;
    if (!p.data.dragging) {
        Vec2 moved = position - p.data.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100,
        // which is not below 100, so the drag begins.
        if (moved.SqrLength() < dragThreshold * dragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        p.data.dragging = true;
        // The drag takes over: the pressed object is released without a click.
        SceneObject* press = p.data.pointerPress.Get();
        if (press && press != drag)
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        // When the same object takes both press and drag, it keeps its press and can still be
        // clicked on release.
        if (press != drag) {
            p.data.eligibleForClick = false;
            p.data.pointerPress = nullptr;
            p.data.rawPointerPress = nullptr;
        }
    }
    // Read again from the reference, since the handlers just called may have destroyed the target.
    // The move that begins a drag also delivers the first OnDrag.
    if (p.data.dragging && p.data.pointerDrag)
        ExecuteEvents::Execute<IDragHandler>(p.data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::PointerUp(PointerState& p, Vec2 position, bool isMouse) {
    if (!p.pressed) return;
    // A release at a new place counts as a move first, so a quick swipe with no move event in
    // between can still start a drag and lose its click.
    if (position != p.data.position) PointerMove(p, position);
    p.data.delta = {};
    SceneObject* hit = TopHit(position);
    // Fetched after the move above, which may have handed the pointer to a drag and cleared the
    // press.
    SceneObject* press = p.data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (press && press == clickHandler && p.data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    if (p.data.dragging && p.data.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(p.data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    // Cleared only after the release, click and end-drag calls, so that those handlers can still
    // read the press and drag fields.
    p.pressed = false;
    p.data.dragging = false;
    p.data.eligibleForClick = false;
    p.data.pointerPress = nullptr;
    p.data.rawPointerPress = nullptr;
    p.data.pointerDrag = nullptr;
    // A lifted finger hovers nothing; the mouse keeps hovering.
    UpdateHover(p, isMouse ? hit : nullptr);
}

void EventSystem::Scroll(Vec2 position, float amount) {
    // Uses data of its own, so scrolling leaves a press or drag in progress untouched.
    PointerEventData data;
    data.position = position;
    data.scrollDelta = {0, amount};
    SceneObject* hit = TopHit(position);
    data.pointerEnter = hit;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(data); });
}

// Follows the press rules of PointerDown without a ray cast, and leaves the stored pointers and
// their hover alone.
bool EventSystem::Click(SceneObject& target) {
    PointerEventData data;
    data.pointerId = -1;
    data.position = data.pressPosition = ScreenCenterOf(target);
    data.eligibleForClick = true;
    data.pointerEnter = &target;
    data.rawPointerPress = &target;
    SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(&target));
    SceneObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        &target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(&target);
    data.pointerPress = press;
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Asked again after the release, because a handler may have disabled the click component
    // meanwhile. It also fails when a child takes the press but only its parent handles clicks.
    if (!press || press != ExecuteEvents::GetEventHandler<IPointerClickHandler>(&target)) return false;
    return ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

SceneObject* EventSystem::TapAt(Vec2 screenPosition) {
    // A pointer id of its own, so a tap in code never disturbs a real finger or the mouse.
    constexpr int tapPointer = 1000;
    // References into a std::map survive insertions and the erasing of other entries, so this one
    // holds even if a handler feeds in more events.
    PointerState& p = pointers[tapPointer];
    p.data.pointerId = tapPointer;
    p.data.position = screenPosition;
    PointerDown(p, screenPosition);
    // Taken before PointerUp clears the field, and held as a reference because a click handler may
    // destroy the object. It is the object hit, not the ancestor that handled the press.
    Ref<SceneObject> pressed = p.data.rawPointerPress;
    PointerUp(p, screenPosition, false);
    pointers.erase(tapPointer);
    return pressed.Get();
}

Vec2 EventSystem::ScreenCenterOf(const SceneObject& object) {
    RectTransform* rt = object.GetRectTransform();
    // An object without a rectangle is located by its transform's position instead.
    if (!rt) return Canvas::CanvasToScreen(object.GetTransform().Position().XY());
    return Canvas::CanvasToScreen(rt->WorldRect().Center());
}

}  // namespace Platform

/*
 * Moves a content rectangle behind a viewport. Bounds and steps are worked out in the viewport's
 * local space: CalculateOffset gives the correction that keeps the content in bounds, and the
 * result is converted to the content parent's space before it is added to anchoredPosition.
 * OnBeginDrag stores the starting point from which OnDrag derives each position. LateUpdate
 * measures velocity during a drag, spends it or springs back afterwards, and lastly reports a
 * changed position to listeners.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectMask2D.h"

QM_ENUM_NAMES(Platform::ScrollRect::MovementType, {Platform::ScrollRect::MovementType::Unrestricted, "Unrestricted"},
              {Platform::ScrollRect::MovementType::Elastic, "Elastic"}, {Platform::ScrollRect::MovementType::Clamped, "Clamped"});

namespace Platform {
QM_REGISTER_COMPONENT(ScrollRect);

namespace {
constexpr float eps = 1e-3f;

float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }

// How far an overstretched content is drawn: less and less as it is pulled further.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result nears viewSize but never reaches it. In a view of 100, a pull of 100 is drawn as
    // about 35.5, from (1 - 1 / 1.55) * 100.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the usual game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower limit keeps the division below valid when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = (current - change) + (change + temp) * e;
    // True when the step reached or passed the target from either side; the value then snaps to
    // the target and the velocity becomes 0, so the spring does not swing past.
    if ((originalTo - current > 0) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0 ? (out - originalTo) / dt : 0;
    }
    return out;
}
}  // namespace

void ScrollRect::Describe(FieldVisitor& f) {
    f("content", content);
    f("viewport", viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("movementType", movementType);
    f("elasticity", elasticity);
    f("inertia", inertia);
    f("decelerationRate", decelerationRate);
    f("scrollSensitivity", scrollSensitivity);
    f("clipContent", clipContent);
}

RectTransform* ScrollRect::ContentRect() const { return content ? content->GetRectTransform() : nullptr; }

RectTransform* ScrollRect::ViewRect() const {
    if (viewport && viewport->GetRectTransform()) return viewport->GetRectTransform();
    return GetRectTransform();
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = ContentRect();
    RectTransform* v = ViewRect();
    if (!c || !v) return {};
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    // The corners are brought into the viewport's space so that they compare directly with
    // ViewBounds, even when the content is scaled or rotated.
    Affine2D toView = v->WorldToLocal();
    Bounds b{toView.Apply(corners[0].XY()), toView.Apply(corners[0].XY())};
    for (auto& w : corners) {
        Vec2 p = toView.Apply(w.XY());
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = ViewRect();
    if (!v) return {};
    Rect r = v->GetRect();
    return {r.Min(), r.Max()};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !ContentRect()) return offset;
    Bounds c = ContentBounds();
    Bounds v = ViewBounds();
    Vec2 pivot = ContentRect()->pivot;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float cmin = Axis(c.min, a) + Axis(delta, a), cmax = Axis(c.max, a) + Axis(delta, a);
        float vmin = Axis(v.min, a), vmax = Axis(v.max, a);
        float csize = cmax - cmin, vsize = vmax - vmin;
        // For a view of 0 to 100, content of size 40 and pivot 1, the low edge is sent to 60, so
        // the content rests against the high edge.
        if (csize < vsize) {
            // Content smaller than the view rests where its pivot puts it.
            Axis(offset, a) = vmin + (vsize - csize) * Axis(pivot, a) - cmin;
        } else if (cmin > vmin + eps) {
            // Content at least as large as the view can leave a gap at one end only. Content from
            // 10 to 210 in a view of 0 to 100 needs -10.
            Axis(offset, a) = vmin - cmin;
        } else if (cmax < vmax - eps) {
            Axis(offset, a) = vmax - cmax;
        }
    }
    return offset;
}

Vec2 ScrollRect::ViewToContentParent(Vec2 d) const {
    RectTransform* c = ContentRect();
    RectTransform* v = ViewRect();
    if (!c || !v) return d;
    // The step goes through world space because the viewport and the content's parent may differ
    // in scale or rotation. If the parent is the viewport itself, the two conversions cancel out.
    Vec2 world = v->LocalToWorld().ApplyVector(d);
    SceneObject* parent = c->Object().Parent();
    return parent ? parent->GetTransform().WorldToLocal().ApplyVector(world) : world;
}

Vec2 ScrollRect::ContentParentToView(Vec2 d) const {
    RectTransform* c = ContentRect();
    RectTransform* v = ViewRect();
    if (!c || !v) return d;
    SceneObject* parent = c->Object().Parent();
    Vec2 world = parent ? parent->GetTransform().LocalToWorld().ApplyVector(d) : d;
    return v->WorldToLocal().ApplyVector(world);
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
    RectTransform* c = ContentRect();
    if (!c) return;
    if (!horizontal) viewDelta.x = 0;
    if (!vertical) viewDelta.y = 0;
    c->anchoredPosition += ViewToContentParent(viewDelta);
}

Vec2 ScrollRect::NormalizedPosition() const {
    Bounds c = ContentBounds();
    Bounds v = ViewBounds();
    Vec2 n;
    for (int a = 0; a < 2; ++a) {
        // The length that does not fit is the scroll range. With content 300, view 100 and the
        // content's low edge 50 below the view's, the position is 50 / 200 = 0.25.
        float hidden = Axis(c.Size(), a) - Axis(v.Size(), a);
        // With nothing to scroll the division is skipped, and the result is 0 or 1 depending on
        // which low edge lies further down.
        if (hidden <= eps) Axis(n, a) = Axis(v.min, a) > Axis(c.min, a) + eps ? 1.0f : 0.0f;
        else Axis(n, a) = (Axis(v.min, a) - Axis(c.min, a)) / hidden;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* rt = ContentRect();
    if (!rt) return;
    Bounds c = ContentBounds();
    Bounds v = ViewBounds();
    Vec2 delta;
    for (int a = 0; a < 2; ++a) {
        float hidden = Axis(c.Size(), a) - Axis(v.Size(), a);
        if (hidden <= eps) continue;
        // The inverse of NormalizedPosition: with 200 hidden and n at 0.25, the content's low edge
        // goes to 50 below the view's. Values outside 0 to 1 are not limited here, and the
        // velocity is kept.
        Axis(delta, a) = Axis(v.min, a) - Axis(n, a) * hidden - Axis(c.min, a);
    }
    rt->anchoredPosition += ViewToContentParent(delta);
}

Vec2 ScrollRect::AnchoredPositionToShow(const RectTransform& child, bool centre) const {
    RectTransform* rt = ContentRect();
    RectTransform* v = ViewRect();
    if (!rt || !v) return {};
    Vec3 corners[4];
    child.GetWorldCorners(corners);
    Affine2D toView = v->WorldToLocal();
    Vec2 cmin = toView.Apply(corners[0].XY()), cmax = cmin;
    for (auto& w : corners) {
        Vec2 p = toView.Apply(w.XY());
        cmin = {std::min(cmin.x, p.x), std::min(cmin.y, p.y)};
        cmax = {std::max(cmax.x, p.x), std::max(cmax.y, p.y)};
    }
    Bounds view = ViewBounds();
    Vec2 shift;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float lo = Axis(cmin, a), hi = Axis(cmax, a), vlo = Axis(view.min, a), vhi = Axis(view.max, a);
        // With a view of 0 to 100, a child from 90 to 130 moves by -30, or by -60 when centred. A
        // child larger than the view is lined up at its low edge.
        if (centre) Axis(shift, a) = (vlo + vhi) / 2 - (lo + hi) / 2;
        else if (lo < vlo || hi - lo > vhi - vlo) Axis(shift, a) = vlo - lo;
        else if (hi > vhi) Axis(shift, a) = vhi - hi;
    }
    // Staying in bounds wins over the wish to show or centre the child, so a child near the end of
    // the content may end up off centre.
    shift += CalculateOffset(shift);
    if (!horizontal) shift.x = 0;
    if (!vertical) shift.y = 0;
    return rt->anchoredPosition + ViewToContentParent(shift);
}

void ScrollRect::ScrollToChild(const RectTransform& child, bool centre) {
    RectTransform* rt = ContentRect();
    if (!rt) return;
    rt->anchoredPosition = AnchoredPositionToShow(child, centre);
    // Leftover inertia would carry the content away from the child again.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = ViewRect();
    RectTransform* c = ContentRect();
    if (!v || !c) return;
    pointerStartLocal = v->WorldToLocal().Apply(e.WorldPosition());
    contentStartPosition = c->anchoredPosition;
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = ViewRect();
    RectTransform* c = ContentRect();
    if (!dragging || !v || !c) return;
    Vec2 pointerDelta = v->WorldToLocal().Apply(e.WorldPosition()) - pointerStartLocal;
    if (!horizontal) pointerDelta.x = 0;
    if (!vertical) pointerDelta.y = 0;
    // The target is worked out from the start of the drag, not from the last event, so limiting or
    // rubber-banding adds no drift: when the pointer returns, so does the content.
    Vec2 target = contentStartPosition + ViewToContentParent(pointerDelta);
    // CalculateOffset expects a step from the current position, so the target is turned back into
    // one in viewport space.
    Vec2 dv = ContentParentToView(target - c->anchoredPosition);
    Vec2 offset = CalculateOffset(dv);
    dv += offset;
    // The full correction has just put the content on its edge; Elastic gives part of it back.
    // Pulled 100 too far in a view of 100, the offset is -100 and the content ends about 35.5 past
    // the edge.
    if (movementType == MovementType::Elastic) {
        Bounds view = ViewBounds();
        for (int a = 0; a < 2; ++a)
            if (Axis(offset, a) != 0) Axis(dv, a) -= RubberDelta(Axis(offset, a), Axis(view.Size(), a));
    }
    MoveContent(dv);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!ContentRect()) return;
    float amount = e.scrollDelta.y;
    // Wheel away from the user shows what is above (or, for horizontal lists, to the left).
    Vec2 dv = vertical ? Vec2{0, -amount} : Vec2{amount, 0};
    dv = dv * scrollSensitivity;
    // Clamped is corrected before the move. Elastic may overshoot here, and LateUpdate springs it
    // back.
    if (movementType == MovementType::Clamped) dv += CalculateOffset(dv);
    MoveContent(dv);
}

void ScrollRect::EnsureClip() {
    if (!clipContent) return;
    SceneObject* view = viewport ? viewport.Get() : &Object();
    // This runs at each LateUpdate, so the check is what prevents a second mask from being added.
    if (!view->GetComponent<RectMask2D>()) view->AddComponent<RectMask2D>();
}

void ScrollRect::NotifyIfMoved() {
    Vec2 n = NormalizedPosition();
    // The starting value of -1 means that nothing has been measured yet, so the first call stores
    // the position without raising the event.
    if (lastNormalized.x >= -0.5f && Vec2::Distance(n, lastNormalized) > 1e-5f) onValueChanged.Raise(n);
    // The stored value changes only past the threshold, so tiny movements add up until they are
    // reported.
    if (lastNormalized.x < -0.5f || Vec2::Distance(n, lastNormalized) > 1e-5f) lastNormalized = n;
}

void ScrollRect::LateUpdate() {
    EnsureClip();
    if (!ContentRect()) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = static_cast<float>(Engine::Get().Time().unscaledDeltaTime);
    Vec2 position = ContentBounds().min;
    Vec2 offset = CalculateOffset({});
    if (!dragging && dt > 0 && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 delta;
        for (int a = 0; a < 2; ++a) {
            float& v = Axis(velocity, a);
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float p = Axis(position, a);
                // The spring works on the position of the content's low edge, and subtracting p
                // turns the result into a step. It shares v with inertia, so a flick carries over
                // into the spring.
                Axis(delta, a) = SmoothDamp(p, p + Axis(offset, a), v, elasticity, dt) - p;
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Using dt as the exponent makes the decay independent of the frame rate: at
                // 0.135, a speed of 1000 falls to about 367 after half a second and 135 after a
                // full one.
                v *= std::pow(decelerationRate, dt);
                // Repeated scaling only creeps towards 0, so speeds below 1 are cut off to let the
                // content come to rest.
                if (std::fabs(v) < 1) v = 0;
                Axis(delta, a) = v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 fix = CalculateOffset(delta);
            delta += fix;
            // An axis that needed correcting has hit its edge; keeping its speed would push
            // against the edge in later frames.
            if (fix.x != 0) velocity.x = 0;
            if (fix.y != 0) velocity.y = 0;
        }
        MoveContent(delta);
    }
    Vec2 now = ContentBounds().min;
    // The first frame has no earlier position to compare with, hence hasPrev.
    if (dragging && inertia && dt > 0 && hasPrev) {
        Vec2 measured = (now - prevContentPosition) / dt;
        // Blending smooths out uneven pointer movement: at dt 0.02 the weight is 0.2, so 0 moves
        // to 100 for a measured 500. The limit of 1 stops frames over 0.1 seconds from
        // overshooting the measured speed.
        velocity = Vec2::Lerp(velocity, measured, std::min(1.0f, dt * 10));
    }
    // Stored outside drags too, so that the first measurement of a new drag covers one frame only.
    prevContentPosition = now;
    hasPrev = true;
    NotifyIfMoved();
}

}  // namespace Platform

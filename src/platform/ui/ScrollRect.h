#pragma once
// A scroll view: moves its content rectangle inside a viewport by dragging, the wheel, inertia
// and code. Clamped keeps the content covering the viewport; Elastic lets it overshoot while
// dragged and springs back; Unrestricted does neither. The viewport clips the content (a
// RectMask2D is added to it when missing and clipContent is on).
//
// normalizedPosition: x 0 shows the content's left edge, 1 its right edge; y 0 the bottom, 1 the
// top. ScrollToChild moves the content the least needed (or centres the child) so the child
// is in view, within the content's bounds; AnchoredPositionToShow gives that target without
// moving, for animated scrolls.
#include "platform/engine/Event.h"
#include "platform/ui/EventHandlers.h"
#include "platform/engine/Component.h"

namespace Platform {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    QM_TYPE(ScrollRect)
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<SceneObject> content;
    Ref<SceneObject> viewport;  // empty: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;       // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 40;     // canvas units per wheel notch
    bool clipContent = true;
    Event<Vec2> onValueChanged;       // normalized position after a change

    void Describe(FieldVisitor& f) override;
    void LateUpdate() override;

    RectTransform* ContentRect() const;
    RectTransform* ViewRect() const;
    Vec2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

    // The content's anchored position that brings the child into view.
    Vec2 AnchoredPositionToShow(const RectTransform& child, bool centre = false) const;
    void ScrollToChild(const RectTransform& child, bool centre = false);

    void OnInitializePotentialDrag(PointerEventData& e) override { velocity = {}; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override { dragging = false; }
    void OnScroll(PointerEventData& e) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
        Vec2 Center() const { return (min + max) * 0.5f; }
    };
    Bounds ContentBounds() const;  // in the viewport's local space
    Bounds ViewBounds() const;
    // What must be added (viewport space) to keep the content in bounds after moving it by delta.
    Vec2 CalculateOffset(Vec2 delta) const;
    // Moves the content by a viewport-space delta, honouring the enabled axes.
    void MoveContent(Vec2 viewDelta);
    Vec2 ViewToContentParent(Vec2 viewDelta) const;
    Vec2 ContentParentToView(Vec2 parentDelta) const;
    void EnsureClip();
    void NotifyIfMoved();

    Vec2 velocity;
    bool dragging = false;
    Vec2 pointerStartLocal;
    Vec2 contentStartPosition;
    Vec2 prevContentPosition;
    bool hasPrev = false;
    Vec2 lastNormalized{-1, -1};
};

}  // namespace Platform

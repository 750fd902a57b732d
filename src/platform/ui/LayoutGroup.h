#pragma once
// Base of the layout groups: places the object's active children (those not ignoring layout)
// inside its rectangle minus padding, by the child alignment, and reports the size it wants
// to the layout above it. Children are anchored to the group's top-left corner when placed.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/DrawList.h"

namespace Platform {

// Where children sit when they do not fill the group (shares the names of text alignment).
using TextAnchor = TextAlign;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    void Describe(FieldVisitor& f);
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Describe(FieldVisitor& f) override;
    void OnEnable() override { SetDirty(); }
    void LateUpdate() override;

    // Computes the wanted sizes along an axis (0 = width, 1 = height) from the children.
    virtual void CalculateLayoutInput(int axis) = 0;
    // Places and sizes the children along an axis.
    virtual void SetLayout(int axis) = 0;

    float TotalMinSize(int axis) const { return totalMin[axis]; }
    float TotalPreferredSize(int axis) const { return totalPreferred[axis]; }
    float TotalFlexibleSize(int axis) const { return totalFlexible[axis]; }

    void SetDirty() { dirty = true; }
    bool IsDirty() const { return dirty; }
    // Records the state layout was built for (the rebuilder calls it).
    void MarkClean();

    // The children taking part in layout, in sibling order.
    std::vector<RectTransform*> RectChildren() const;

protected:
    // Fraction along the axis for the alignment: x 0 left .. 1 right, y 0 top .. 1 bottom.
    float AlignmentOnAxis(int axis) const;
    // Offset from the top-left where content of this size starts, honouring padding and alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Anchors a child to the top-left and places it (and sizes it when size >= 0).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);
    float RectSize(int axis) const;

private:
    uint64_t Signature() const;
    float totalMin[2] = {0, 0}, totalPreferred[2] = {0, 0}, totalFlexible[2] = {0, 0};
    bool dirty = true;
    uint64_t signature = 0;
};

}  // namespace Platform

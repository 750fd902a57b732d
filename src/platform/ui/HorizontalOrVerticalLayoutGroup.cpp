/*
 * Shares one algorithm between rows and columns. CalcAlongAxis combines the children's sizes and
 * stores the group's totals; SetChildrenAlongAxis turns the available space into positions and
 * sizes. Both take their per-child numbers from GetChildSizes, so measuring and placing agree.
 * Along the list the sizes add up, while across it the largest child decides.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/assets/Field.h"
#include "platform/ui/LayoutRebuilder.h"

namespace Platform {

void HorizontalOrVerticalLayoutGroup::Describe(FieldVisitor& f) {
    LayoutGroup::Describe(f);
    f("spacing", spacing);
    f("childControlWidth", childControlWidth);
    f("childControlHeight", childControlHeight);
    f("childForceExpandWidth", childForceExpandWidth);
    f("childForceExpandHeight", childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    if (controlSize) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        Vec2 s = child.Size();
        // An uncontrolled child counts with its current size as both min and preferred, so it is
        // never squeezed.
        min = preferred = axis == 0 ? s.x : s.y;
        flexible = 0;
    }
    // The weight also applies to an uncontrolled child; its cell then grows instead of the child
    // itself.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when axis runs across the list: a row measured on axis 1, or a column measured on axis
    // 0.
    bool alongOtherAxis = isVertical != (axis == 1);
    auto children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds one spacing per child, but 3 children have only 2 gaps.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps the range from min to preferred from turning negative when SetChildrenAlongAxis
    // interpolates over it.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = RectSize(axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    auto children = RectChildren();
    auto childSizeOf = [axis](const RectTransform& c) { return axis == 0 ? c.Size().x : c.Size().y; };
    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // The upper limit is raised to min because std::clamp needs ordered bounds. With an
            // inner size of 200 and a preferred size of 80, a child without flexible weight gets
            // 80 and a flexible one gets 200.
            float required = std::clamp(innerSize, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float offsetInCell = (required - childSizeOf(*child)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    // The totals read below must match the children as they are now, so they are measured again
    // first.
    CalcAlongAxis(axis, isVertical);
    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    // Without flexible weight the children are aligned as one block. Otherwise the surplus is
    // split by weight: a size of 300 with two children of 100, each of weight 1, gives 50 per unit
    // and cells of 150.
    float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0) {
        if (TotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, TotalPreferredSize(axis) - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else
            itemFlexibleMultiplier = surplus / TotalFlexibleSize(axis);
    }
    // Below the preferred total, sizes slide between min and preferred: totals of 100 and 300 in a
    // size of 200 give 0.5. The clamp leaves children at min when even that does not fit, so they
    // overflow. Equal totals would divide by zero and are skipped.
    float minMaxLerp = 0;
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            // The child keeps its size and shifts inside its cell: 150 - 100 with alignment 0.5
            // moves it by 25.
            float offsetInCell = (childSize - childSizeOf(*child)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

}  // namespace Platform

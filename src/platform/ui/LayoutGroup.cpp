/*
 * Supplies what the concrete layout groups share: choosing the children, turning padding and
 * alignment into offsets, and writing a child's anchors and position. A derived class measures in
 * CalculateLayoutInput, stores the totals through SetLayoutInputForAxis and places children in
 * SetLayout. MarkClean keeps a hash of the finished state, and LateUpdate compares against it, so
 * a changed text or size leads to a rebuild even when nobody called SetDirty.
 */
#include "platform/ui/LayoutGroup.h"

#include <cstring>

#include "platform/assets/Field.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"

namespace Platform {

void RectOffset::Describe(FieldVisitor& f) {
    f("left", left);
    f("right", right);
    f("top", top);
    f("bottom", bottom);
}

void LayoutGroup::Describe(FieldVisitor& f) {
    f("padding", padding);
    f("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < Object().ChildCount(); ++i) {
        SceneObject* c = Object().Child(i);
        if (!c || c->IsDestroyed() || !c->IsActiveInHierarchy()) continue;
        RectTransform* rt = c->GetRectTransform();
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::RectSize(int axis) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return 0;
    Vec2 s = rt->Size();
    return axis == 0 ? s.x : s.y;
}

// The enum value is read as a cell of a 3 by 3 grid counted row by row: 5 is column 2, row 1,
// giving 1.0 across and 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int i = static_cast<int>(childAlignment);
    return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    // The surplus goes negative when the content is too large, and centred content then sticks out
    // equally on both sides. Width 200, padding 10 and 10, content 100: surplus 80, centred start
    // 50.
    float surplus = RectSize(axis) - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    float& anchorMin = axis == 0 ? child.anchorMin.x : child.anchorMin.y;
    float& anchorMax = axis == 0 ? child.anchorMax.x : child.anchorMax.y;
    anchorMin = anchorMax = axis == 0 ? 0.0f : 1.0f;
    float& sizeDelta = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
    if (size >= 0) sizeDelta = size;
    float s = sizeDelta;
    // The position refers to the pivot, not the edge: pos 10, size 40 and pivot 0.5 give x 30. On
    // y the same numbers give -30, because pos counts downwards from the top anchor.
    if (axis == 0) child.anchoredPosition.x = pos + s * child.pivot.x;
    else child.anchoredPosition.y = -pos - s * (1 - child.pivot.y);
}

uint64_t LayoutGroup::Signature() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    auto mixFloat = [&](float v) { mix(&v, sizeof v); };
    mixFloat(RectSize(0));
    mixFloat(RectSize(1));
    for (RectTransform* c : RectChildren()) {
        const void* ptr = c;
        // Hashing the address makes a swapped, added or removed child count as a change even when
        // the sizes are equal.
        mix(&ptr, sizeof ptr);
        Vec2 s = c->Size();
        mixFloat(s.x);
        mixFloat(s.y);
        if (auto* t = c->Object().GetComponent<Text>()) mix(t->text.data(), t->text.size());
        if (auto* e = c->Object().GetComponent<LayoutElement>()) {
            for (float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth, e->flexibleHeight})
                mixFloat(v);
        }
    }
    return h;
}

void LayoutGroup::MarkClean() {
    dirty = false;
    signature = Signature();
}

void LayoutGroup::LateUpdate() {
    if (!dirty && Signature() == signature) return;
    if (RectTransform* rt = GetRectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(LayoutRebuilder::LayoutRoot(*rt));
}

}  // namespace Platform

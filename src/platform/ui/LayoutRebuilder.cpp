/*
 * Measures and places a branch of rectangles and answers the size queries of layout groups. A
 * query takes the LayoutElement's value if it is 0 or more, and otherwise falls back to the
 * object's content; for a nested group that means running its CalculateLayoutInput. The rebuild
 * lists the branch once, passes over it per axis, and marks the groups clean at the end, so that
 * their LateUpdate compares with the finished layout.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace Platform {
namespace {

bool DrivenByLayout(const SceneObject& o) {
    auto* g = o.GetComponent<LayoutGroup>();
    auto* f = o.GetComponent<ContentSizeFitter>();
    return (g && g->IsActiveAndEnabled()) || (f && f->IsActiveAndEnabled());
}

void CollectPreOrder(SceneObject& o, std::vector<SceneObject*>& out) {
    // An inactive object cuts off its whole subtree. The list holds plain pointers, so nothing in
    // the branch may be destroyed while a rebuild runs.
    if (!o.IsActiveInHierarchy() || o.IsDestroyed()) return;
    out.push_back(&o);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (SceneObject* c = o.Child(i)) CollectPreOrder(*c, out);
}

const LayoutElement* ElementOf(const RectTransform& rect) {
    auto* e = rect.Object().GetComponent<LayoutElement>();
    return e && e->IsActiveAndEnabled() ? e : nullptr;
}

LayoutGroup* GroupOf(const RectTransform& rect) {
    auto* g = rect.Object().GetComponent<LayoutGroup>();
    return g && g->IsActiveAndEnabled() ? g : nullptr;
}

// The size the object's own content asks for: its layout group, else its text, else its sprite.
float ContentSize(const RectTransform& rect, int axis, bool minimum) {
    if (LayoutGroup* g = GroupOf(rect)) {
        // The nested group is measured afresh on each query, which also overwrites its stored
        // totals for this axis.
        g->CalculateLayoutInput(axis);
        return minimum ? g->TotalMinSize(axis) : g->TotalPreferredSize(axis);
    }
    // Text and sprites report no minimum, so a group may squeeze them down to 0 unless a
    // LayoutElement sets one.
    if (minimum) return 0;
    if (auto* t = rect.Object().GetComponent<Text>(); t && t->IsActiveAndEnabled())
        return axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
    if (auto* i = rect.Object().GetComponent<Image>(); i && i->IsActiveAndEnabled() && i->sprite)
        return axis == 0 ? i->sprite->pixelSize.x : i->sprite->pixelSize.y;
    return 0;
}
}  // namespace

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    const LayoutElement* e = ElementOf(rect);
    return e && e->ignoreLayout;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    const LayoutElement* e = ElementOf(rect);
    float v = e ? (axis == 0 ? e->minWidth : e->minHeight) : -1;
    return v >= 0 ? v : ContentSize(rect, axis, true);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const LayoutElement* e = ElementOf(rect);
    float v = e ? (axis == 0 ? e->preferredWidth : e->preferredHeight) : -1;
    float preferred = v >= 0 ? v : ContentSize(rect, axis, false);
    // The minimum wins over a smaller preferred size: preferredWidth 50 with minWidth 80 gives 80.
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    const LayoutElement* e = ElementOf(rect);
    float v = e ? (axis == 0 ? e->flexibleWidth : e->flexibleHeight) : -1;
    // 0 counts as set here, so a flexibleWidth of 0 hides the stretch that a nested group would
    // report.
    if (v >= 0) return v;
    if (LayoutGroup* g = GroupOf(rect)) {
        g->CalculateLayoutInput(axis);
        return g->TotalFlexibleSize(axis);
    }
    return 0;
}

RectTransform& LayoutRebuilder::LayoutRoot(RectTransform& rect) {
    RectTransform* root = &rect;
    // The climb ends at the first parent without an active group or fitter. With group, plain
    // holder, group, the inner group is its own root, even though the outer one is driven too.
    for (SceneObject* p = rect.Object().Parent(); p && p->GetRectTransform() && DrivenByLayout(*p); p = p->Parent())
        root = p->GetRectTransform();
    return *root;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    std::vector<SceneObject*> objects;
    CollectPreOrder(rect.Object(), objects);
    // Widths first for the whole branch, then heights; parents before children, fitters
    // before the group on the same object.
    for (int axis = 0; axis < 2; ++axis) {
        for (SceneObject* o : objects) {
            // The fitter may change the rectangle that the group on the same object reads in its
            // SetLayout, so it has to go first.
            if (auto* f = o->GetComponent<ContentSizeFitter>(); f && f->IsActiveAndEnabled()) f->SetLayout(axis);
            if (auto* g = o->GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled()) {
                g->CalculateLayoutInput(axis);
                g->SetLayout(axis);
            }
        }
    }
    // The signature covers child sizes on both axes, so it is taken after both passes; recorded
    // earlier, it would differ at the next LateUpdate and cause another rebuild.
    for (SceneObject* o : objects)
        if (auto* g = o->GetComponent<LayoutGroup>()) g->MarkClean();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    for (SceneObject* o = &rect.Object(); o; o = o->Parent()) {
        if (auto* g = o->GetComponent<LayoutGroup>()) {
            // Only the nearest group is flagged, because its LateUpdate climbs to the layout root
            // by itself.
            g->SetDirty();
            return;
        }
        if (!o->Parent() || !o->Parent()->GetRectTransform()) break;
    }
}

}  // namespace Platform

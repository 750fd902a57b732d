/*
 * Works out how far CanvasGroup components fade an object and whether they let it take input.
 * FoldObject applies one object's enabled groups to the state from above, and Effective collects
 * the object and its ancestors, then runs them through FoldObject from the top down.
 */
#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Platform {
QM_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(FieldVisitor& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
    f("ignoreParentGroups", ignoreParentGroups);
}

namespace {
bool IgnoresParents(const SceneObject& object) {
    for (auto* g : object.GetComponents<CanvasGroup>())
        if (g->Enabled() && g->ignoreParentGroups) return true;
    return false;
}
}  // namespace

CanvasGroup::State CanvasGroup::FoldObject(const State& above, const SceneObject& object) {
    State s = IgnoresParents(object) ? State{} : above;
    for (auto* g : object.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // Clamped per group, so an alpha of 3 counts as 1 and cannot undo a 0.5 above it: the
        // product stays 0.5.
        s.alpha *= Mathf::Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

CanvasGroup::State CanvasGroup::Effective(const SceneObject& object) {
    // The objects from this one up to the first whose groups ignore their parents, folded top down.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
        // Stopping early changes nothing in the result, because FoldObject would discard the state
        // from higher up at this object anyway.
        if (IgnoresParents(*o)) break;
    }
    State s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = FoldObject(s, **it);
    return s;
}

}  // namespace Platform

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

CanvasGroup::State CanvasGroup::Fold(const State& above, const CanvasGroup& g) {
    State s = g.ignoreParentGroups ? State{} : above;
    s.alpha *= Mathf::Clamp01(g.alpha);
    s.interactable = s.interactable && g.interactable;
    s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
    return s;
}

CanvasGroup::State CanvasGroup::Effective(const SceneObject& object) {
    // Collect the groups from the object up to the first one that ignores its parents.
    std::vector<const CanvasGroup*> chain;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            chain.push_back(g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    State s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Fold(s, **it);
    return s;
}

}  // namespace Platform

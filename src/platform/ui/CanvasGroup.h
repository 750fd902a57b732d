#pragma once
// Fades and gates a whole branch of the user interface at once. Groups fold up the chain:
// the effective alpha is the product of the alphas, and the branch is interactable (and
// blocks input) only if every group up to the nearest ignoreParentGroups says so. Several
// groups on one object fold together, whatever their order. Windows
// fade and lock themselves with one group on their root object.
#include "platform/engine/Component.h"

namespace Platform {

class CanvasGroup : public Component {
public:
    QM_TYPE(CanvasGroup)
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Describe(FieldVisitor& f) override;

    // The folded state of the groups that govern an object (its own group included).
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Effective(const SceneObject& object);
    // Folds the enabled groups of one object into the state of the groups above it: they
    // multiply in component order, and a group that ignores parent groups drops the groups of
    // the objects above (not the other groups of its own object). Drawing, ray casts and
    // interactability all fold through this.
    static State FoldObject(const State& above, const SceneObject& object);
};

}  // namespace Platform

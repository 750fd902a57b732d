#pragma once
// Fades and gates a whole branch of the user interface at once. Groups fold up the chain:
// the effective alpha is the product of the alphas, and the branch is interactable (and
// blocks input) only if every group up to the nearest ignoreParentGroups says so. Windows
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
    // Folds one more group (nearer the object) into a state of the groups above it.
    static State Fold(const State& above, const CanvasGroup& group);
};

}  // namespace Platform

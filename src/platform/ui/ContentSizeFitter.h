#pragma once
// Sizes its own rectangle to what its content wants (the min or preferred size that its text,
// image or layout group reports), per axis; a scroll view's content uses it to grow with its
// entries.
#include "platform/engine/Component.h"

namespace Platform {

class ContentSizeFitter : public Component {
public:
    QM_TYPE(ContentSizeFitter)
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Describe(FieldVisitor& f) override;
    void LateUpdate() override;
    // Sets the rectangle's size along an axis from the content.
    void SetLayout(int axis);
    // The size the fitter would give along an axis (the current size when unconstrained).
    float WantedSize(int axis) const;
};

}  // namespace Platform

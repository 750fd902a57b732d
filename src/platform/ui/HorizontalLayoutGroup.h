#pragma once
// Children side by side from left to right.
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Platform {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    QM_TYPE(HorizontalLayoutGroup)
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

}  // namespace Platform

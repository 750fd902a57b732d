#pragma once
// Children one below the other from the top.
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Platform {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    QM_TYPE(VerticalLayoutGroup)
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

}  // namespace Platform

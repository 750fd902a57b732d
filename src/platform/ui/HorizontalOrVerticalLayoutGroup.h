#pragma once
// Lays children in one row (horizontal) or one column (vertical) with spacing. With
// childControlWidth/Height the group sets the children's sizes from their min, preferred and
// flexible sizes; childForceExpand gives spare room to every child (as size when controlled,
// as room around it otherwise).
#include "platform/ui/LayoutGroup.h"

namespace Platform {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void Describe(FieldVisitor& f) override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
};

}  // namespace Platform

#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a start
// corner. The column or row count is fixed by the constraint, or follows from the width.
#include "platform/ui/LayoutGroup.h"

namespace Platform {

class GridLayoutGroup : public LayoutGroup {
public:
    QM_TYPE(GridLayoutGroup)
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Describe(FieldVisitor& f) override;
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    void CellCounts(int& x, int& y) const;
};

}  // namespace Platform

/*
 * Places children in equal cells. CalculateLayoutInput reports the size the grid asks for, one
 * axis at a time; SetLayout gets the row and column counts from CellCounts and positions the
 * children. The height of a flexible grid depends on how many cells fit the current width, so the
 * width must be settled before the vertical pass. Measuring and placing both treat a
 * constraintCount below 1 as 1.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

QM_ENUM_NAMES(Platform::GridLayoutGroup::Corner, {Platform::GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
              {Platform::GridLayoutGroup::Corner::UpperRight, "UpperRight"}, {Platform::GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
              {Platform::GridLayoutGroup::Corner::LowerRight, "LowerRight"});
QM_ENUM_NAMES(Platform::GridLayoutGroup::Axis, {Platform::GridLayoutGroup::Axis::Horizontal, "Horizontal"},
              {Platform::GridLayoutGroup::Axis::Vertical, "Vertical"});
QM_ENUM_NAMES(Platform::GridLayoutGroup::Constraint, {Platform::GridLayoutGroup::Constraint::Flexible, "Flexible"},
              {Platform::GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
              {Platform::GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"});

namespace Platform {
QM_REGISTER_COMPONENT(GridLayoutGroup);

namespace {
// Rounds up: 7 children in rows of 3 need (7 + 2) / 3 = 3 rows. Adding in size_t keeps a d of
// INT_MAX from overflowing an int.
int CeilDiv(size_t n, int d) { return d <= 0 ? 1 : static_cast<int>((n + static_cast<size_t>(d) - 1) / static_cast<size_t>(d)); }
}  // namespace

void GridLayoutGroup::Describe(FieldVisitor& f) {
    LayoutGroup::Describe(f);
    f("cellSize", cellSize);
    f("spacing", spacing);
    f("startCorner", startCorner);
    f("startAxis", startAxis);
    f("constraint", constraint);
    f("constraintCount", constraintCount);
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    size_t n = RectChildren().size();
    int count = std::max(1, constraintCount);
    if (axis == 0) {
        // A flexible grid can shrink to one column but prefers a near square: 10 children give
        // ceil(3.16) = 4 columns.
        int minColumns = 1, preferredColumns;
        if (constraint == Constraint::FixedColumnCount) minColumns = preferredColumns = count;
        else if (constraint == Constraint::FixedRowCount) minColumns = preferredColumns = CeilDiv(n, count);
        else preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        // There is one gap fewer than there are columns, hence the spacing taken off.
        auto width = [&](int cols) { return padding.Horizontal() + (cellSize.x + spacing.x) * cols - spacing.x; };
        SetLayoutInputForAxis(width(minColumns), width(std::max(1, preferredColumns)), 0, 0);
        return;
    }
    int rows;
    if (constraint == Constraint::FixedColumnCount) rows = CeilDiv(n, count);
    else if (constraint == Constraint::FixedRowCount) rows = count;
    else {
        float step = cellSize.x + spacing.x;
        int perRow = step <= 0 ? INT_MAX
                               : std::max(1, static_cast<int>(std::floor((RectSize(0) - padding.Horizontal() + spacing.x + 0.001f) / step)));
        rows = CeilDiv(n, perRow);
    }
    float h = padding.Vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    SetLayoutInputForAxis(h, h, 0, 1);
}

void GridLayoutGroup::CellCounts(int& x, int& y) const {
    size_t n = RectChildren().size();
    int count = std::max(1, constraintCount);
    x = y = 1;
    if (constraint == Constraint::FixedColumnCount) {
        x = count;
        y = CeilDiv(n, x);
    } else if (constraint == Constraint::FixedRowCount) {
        y = count;
        x = CeilDiv(n, y);
    } else {
        // The last cell has no gap after it, so one space is added before dividing: size 320 with
        // cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a
        // cell that fits exactly. A step of zero or less sets no limit.
        auto fit = [](float size, float pad, float cell, float space) {
            float step = cell + space;
            return step <= 0 ? INT_MAX : std::max(1, static_cast<int>(std::floor((size - pad + space + 0.001f) / step)));
        };
        x = fit(RectSize(0), padding.Horizontal(), cellSize.x, spacing.x);
        y = fit(RectSize(1), padding.Vertical(), cellSize.y, spacing.y);
    }
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = RectChildren();
    // From here on n is at least 1, so the upper bounds of the clamps below are never under 1.
    if (children.empty()) return;
    int n = static_cast<int>(children.size());
    int countX, countY;
    CellCounts(countX, countY);
    // Depends on the enum order: the remainder is 1 for right corners and the quotient is 1 for
    // lower ones, so LowerLeft (2) gives 0 and 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // Children wrap after perMainAxis, while actualX and actualY size the block to align: 2
        // children in a 5-column grid are aligned as 2 columns, not 5.
        perMainAxis = std::max(1, countX);
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, CeilDiv(children.size(), perMainAxis));
    } else {
        perMainAxis = std::max(1, countY);
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, CeilDiv(children.size(), perMainAxis));
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int py = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // A far start corner mirrors the index: with 3 columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        if (axis == 0) SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        else SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

}  // namespace Platform

/*
 * Checks where layout groups put their children and what sizes they report. Each test builds a
 * group under a canvas, sets its fields, triggers a rebuild and then compares child rectangles
 * measured from the group's top-left corner. The rebuild is either forced by LayoutRebuilder or
 * left to a world step, and it has to come before measuring, since the helpers only read
 * rectangles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/UiTestSupport.h"

using namespace Platform;

namespace {

// A child's place inside the group: distances of its left and top edges from the group's
// top-left corner, and its size.
struct Placed {
    float left, top, width, height;
};

// World rectangles have y pointing up, so the distance from the top is the group's top edge minus
// the child's. For a group at y 0..100 and a child at 45..95 it is 100 - 95 = 5. Comparing world
// rectangles makes the result independent of the child's anchors and pivot.
Placed PlaceOf(SceneObject& group, SceneObject& child) {
    Rect g = group.GetRectTransform()->WorldRect();
    Rect c = child.GetRectTransform()->WorldRect();
    return {c.x - g.x, (g.y + g.height) - (c.y + c.height), c.width, c.height};
}

// Children are compared by sibling index, and inactive ones count towards the total.
void ExpectPlaces(SceneObject& group, const std::vector<Placed>& expected, const char* name) {
    // A failed assertion here leaves only this helper, which protects the indexing below; the
    // calling test goes on with its next case.
    ASSERT_EQ(group.ChildCount(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        Placed p = PlaceOf(group, *group.Child(i));
        EXPECT_NEAR(p.left, expected[i].left, 1e-3f) << name << " child " << i;
        EXPECT_NEAR(p.top, expected[i].top, 1e-3f) << name << " child " << i;
        EXPECT_NEAR(p.width, expected[i].width, 1e-3f) << name << " child " << i;
        EXPECT_NEAR(p.height, expected[i].height, 1e-3f) << name << " child " << i;
    }
}

// One flag drives both axes for control and for expand, so a case can't mix them.
struct RowCase {
    const char* name;
    bool vertical;
    TextAnchor alignment;
    bool control, expand;
    std::vector<Placed> expected;
};

TEST(LayoutGroups, RowsAndColumnsPlaceChildrenByPaddingSpacingAndAlignment) {
    // The padding leaves 380x90 inside. A and B with spacing take 165 in a row, so centring starts
    // at 10 + (380 - 165) / 2 = 117.5 and right alignment at 400 - 10 - 165 = 225. On the cross
    // axis each child is aligned by its own size: tops 25 and 30 when centred.
    const std::vector<RowCase> cases = {
        {"row, upper left", false, TextAnchor::UpperLeft, false, false, {{10, 5, 100, 50}, {115, 5, 60, 40}}},
        {"row, middle centre", false, TextAnchor::MiddleCenter, false, false, {{117.5f, 25, 100, 50}, {222.5f, 30, 60, 40}}},
        {"row, lower right", false, TextAnchor::LowerRight, false, false, {{225, 45, 100, 50}, {330, 55, 60, 40}}},
        // Controlled and expanded: preferred widths 100 and 60 share the 215 spare units.
        {"row, control and expand", false, TextAnchor::UpperLeft, true, true, {{10, 5, 207.5f, 90}, {222.5f, 5, 167.5f, 90}}},
        // Expanded but not controlled: the slots grow, the children keep their size.
        {"row, expand only", false, TextAnchor::UpperLeft, false, true, {{10, 5, 100, 50}, {222.5f, 5, 60, 40}}},
        {"column, upper centre", true, TextAnchor::UpperCenter, false, false, {{150, 5, 100, 50}, {170, 60, 60, 40}}},
        {"column, control and expand", true, TextAnchor::UpperLeft, true, true, {{10, 5, 380, 62.5f}, {10, 72.5f, 380, 22.5f}}},
    };
    for (auto& c : cases) {
        QmTest::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas("Canvas");
        SceneObject* group = QmTest::UiWorld::MakeRect("Group", &canvas->Object(), {0, 0}, {400, 100});
        // The cast gives both branches of the conditional the shared base type, as pointers to the
        // two sibling classes have no common type of their own.
        HorizontalOrVerticalLayoutGroup* g = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(group->AddComponent<VerticalLayoutGroup>())
                                                        : group->AddComponent<HorizontalLayoutGroup>();
        // The order is left, right, top, bottom: the first child of an upper left group sits at
        // (10, 5).
        g->padding = {10, 10, 5, 5};
        g->spacing = 5;
        g->childAlignment = c.alignment;
        g->childControlWidth = g->childControlHeight = c.control;
        g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
        auto* a = QmTest::UiWorld::MakeRect("A", group, {0, 0}, {100, 50});
        auto* b = QmTest::UiWorld::MakeRect("B", group, {0, 0}, {60, 40});
        if (c.control) {
            // Preferred sizes along the main axis come from layout elements; B asks for nothing in a column.
            auto* ea = a->AddComponent<LayoutElement>();
            auto* eb = b->AddComponent<LayoutElement>();
            // In the column A prefers 40 and B 0. Of the 90 inside, 5 go to spacing and 45 are
            // spare, 22.5 for each, so A becomes 62.5 high and B 22.5. B then starts at 5 + 62.5 +
            // 5 = 72.5.
            if (c.vertical) {
                ea->preferredHeight = 40;
            } else {
                ea->preferredWidth = 100;
                eb->preferredWidth = 60;
            }
        }
        // No frame is stepped in this test, so the layout has to be forced before places are read.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*group->GetRectTransform());
        ExpectPlaces(*group, c.expected, c.name);
    }
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    TextAnchor alignment;
    std::vector<std::pair<float, float>> leftTop;  // five children
};

// Cells of 100x50 with spacing 10 repeat every 110 across and 60 down, and five of them make a
// block of 320x110 in all the cases. The start corner changes the filling order within that block,
// not the block's place: from the lower right the first cell is at (220, 60), although the block
// stays at the upper left.
TEST(LayoutGroups, GridFillsCellsFromTheStartCorner) {
    using C = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    using K = GridLayoutGroup::Constraint;
    // Flexible settles on three columns because four would need 430 of the 400 available. The
    // centred block starts at (400 - 320) / 2 = 40 and (300 - 110) / 2 = 95.
    const std::vector<GridCase> cases = {
        {"three columns", C::UpperLeft, A::Horizontal, K::FixedColumnCount, TextAnchor::UpperLeft,
         {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
        {"three columns from lower right", C::LowerRight, A::Horizontal, K::FixedColumnCount, TextAnchor::UpperLeft,
         {{220, 60}, {110, 60}, {0, 60}, {220, 0}, {110, 0}}},
        {"columns first, two rows", C::UpperLeft, A::Vertical, K::FixedRowCount, TextAnchor::UpperLeft,
         {{0, 0}, {0, 60}, {110, 0}, {110, 60}, {220, 0}}},
        {"flexible: as many columns as fit 400", C::UpperLeft, A::Horizontal, K::Flexible, TextAnchor::UpperLeft,
         {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
        {"centred block", C::UpperLeft, A::Horizontal, K::FixedColumnCount, TextAnchor::MiddleCenter,
         {{40, 95}, {150, 95}, {260, 95}, {40, 155}, {150, 155}}},
    };
    for (auto& c : cases) {
        QmTest::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas("Canvas");
        SceneObject* group = QmTest::UiWorld::MakeRect("Grid", &canvas->Object(), {0, 0}, {400, 300});
        auto* g = group->AddComponent<GridLayoutGroup>();
        g->cellSize = {100, 50};
        g->spacing = {10, 10};
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        g->constraint = c.constraint;
        // Two rows or three columns both give five cells the same 3 by 2 shape, so one preferred
        // height serves all the cases.
        g->constraintCount = c.constraint == K::FixedRowCount ? 2 : 3;
        g->childAlignment = c.alignment;
        // The children start at 10x10, so the expected 100x50 shows that the grid sets their size.
        for (int i = 0; i < 5; ++i) QmTest::UiWorld::MakeRect("Cell" + std::to_string(i), group, {0, 0}, {10, 10});
        LayoutRebuilder::ForceRebuildLayoutImmediate(*group->GetRectTransform());
        std::vector<Placed> expected;
        for (auto [l, t] : c.leftTop) expected.push_back({l, t, 100, 50});
        ExpectPlaces(*group, expected, c.name);
        // Axis 1 is the vertical one.
        EXPECT_FLOAT_EQ(g->TotalPreferredSize(1), 110) << c.name;  // two rows of 50 and one spacing
    }
}

TEST(LayoutGroups, FitterGrowsContentAndLateUpdateRebuildsWhenChildrenChange) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    SceneObject* content = QmTest::UiWorld::MakeRect("Content", &canvas->Object(), {0, 0}, {0, 100}, {0, 1});
    // MakeRect centres the pivot. Moving it to the top-left corner keeps that corner in place
    // while the fitter changes the width.
    content->GetRectTransform()->pivot = {0, 1};
    auto* row = content->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) QmTest::UiWorld::MakeRect("Entry", content, {0, 0}, {100, 100});
    ui.world.Step();
    // Three entries and two gaps: 3 * 100 + 2 * 10 = 320.
    EXPECT_FLOAT_EQ(content->GetRectTransform()->Size().x, 320);
    EXPECT_NEAR(PlaceOf(*content, *content->Child(2)).left, 220, 1e-3f);
    // A new entry and a hidden one are noticed without any call.
    QmTest::UiWorld::MakeRect("Entry", content, {0, 0}, {100, 100});
    content->Child(0)->SetActive(false);
    ui.world.Step();
    // One entry came and one went, so the width is the same as before. The positions below show
    // that the layout really ran again.
    EXPECT_FLOAT_EQ(content->GetRectTransform()->Size().x, 320);
    // The hidden child keeps index 0 but takes no slot, so the child at index 1 moves to the left
    // edge.
    EXPECT_NEAR(PlaceOf(*content, *content->Child(1)).left, 0, 1e-3f);
    EXPECT_NEAR(PlaceOf(*content, *content->Child(3)).left, 220, 1e-3f);
    // Sibling order is layout order.
    content->Child(3)->SetAsFirstSibling();
    ui.world.Step();
    EXPECT_NEAR(PlaceOf(*content, *content->Child(0)).left, 0, 1e-3f);
    // Index 1 now holds the hidden entry, so index 2 is the second visible one, at 100 + 10.
    EXPECT_NEAR(PlaceOf(*content, *content->Child(2)).left, 110, 1e-3f);
}

// Sizes travel upwards from items to rows to column, then places are assigned downwards. A single
// rebuild on the outermost rectangle has to cover both levels.
TEST(LayoutGroups, NestedGroupsReportTheirPreferredSizeUpwards) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    SceneObject* outer = QmTest::UiWorld::MakeRect("Outer", &canvas->Object(), {0, 0}, {1000, 500});
    auto* column = outer->AddComponent<VerticalLayoutGroup>();
    // The rows are created with zero size, so only a column that controls its children gives them
    // their preferred size.
    column->childControlWidth = column->childControlHeight = true;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    column->spacing = 20;
    for (int r = 0; r < 2; ++r) {
        SceneObject* inner = QmTest::UiWorld::MakeRect("Row", outer, {0, 0}, {0, 0});
        auto* row = inner->AddComponent<HorizontalLayoutGroup>();
        row->padding = {5, 5, 5, 5};
        row->childForceExpandWidth = row->childForceExpandHeight = false;
        // Row r gets r + 1 items, so the widths differ: 5 + 100 + 5 = 110 and 5 + 200 + 5 = 210.
        // Both are 40 + 10 = 50 high.
        for (int i = 0; i <= r; ++i) QmTest::UiWorld::MakeRect("Item", inner, {0, 0}, {100, 40});
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*outer->GetRectTransform());
    EXPECT_FLOAT_EQ(column->TotalPreferredSize(1), 50 + 20 + 50);
    // The second row starts below the first and the spacing: 50 + 20 = 70. Without expansion the
    // rest of the 1000x500 stays empty.
    ExpectPlaces(*outer, {{0, 0, 110, 50}, {0, 70, 210, 50}}, "nested");
}

}  // namespace

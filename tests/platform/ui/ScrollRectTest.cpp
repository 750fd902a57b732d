#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTestSupport.h"

using namespace Platform;

namespace {

// A horizontal list: a 400x200 view at the screen centre (x 340..740 on screen) over a content
// of ten 100-wide entries laid out from the left.
struct ListFixture {
    QmTest::UiWorld ui;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<SceneObject*> entries;

    explicit ListFixture(ScrollRect::MovementType movement = ScrollRect::MovementType::Clamped, bool inertia = false) {
        Canvas* canvas = ui.MakeCanvas("Canvas");
        auto* view = QmTest::UiWorld::MakeImage("Scroll", &canvas->Object(), {0, 0}, {400, 200});
        scroll = view->Object().AddComponent<ScrollRect>();
        SceneObject* c = QmTest::UiWorld::MakeRect("Content", &view->Object(), {0, 0}, {1000, 200}, {0, 1});
        content = c->GetRectTransform();
        content->pivot = {0, 1};
        auto* row = c->AddComponent<HorizontalLayoutGroup>();
        row->childForceExpandWidth = row->childForceExpandHeight = false;
        for (int i = 0; i < 10; ++i)
            entries.push_back(&QmTest::UiWorld::MakeImage("Entry" + std::to_string(i), c, {0, 0}, {100, 200})->Object());
        LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
        scroll->content = c;
        scroll->vertical = false;
        scroll->movementType = movement;
        scroll->inertia = inertia;
    }
};

TEST(ScrollView, NormalizedPositionMapsToTheContentOffset) {
    ListFixture f;
    struct Case {
        float normalized, anchoredX;
    };
    for (Case c : std::vector<Case>{{0, 0}, {1, -600}, {0.5f, -300}, {0.25f, -150}}) {
        f.scroll->SetHorizontalNormalizedPosition(c.normalized);
        EXPECT_NEAR(f.content->anchoredPosition.x, c.anchoredX, 1e-3f) << c.normalized;
        EXPECT_NEAR(f.scroll->HorizontalNormalizedPosition(), c.normalized, 1e-5f);
    }
    f.content->anchoredPosition.x = -450;
    EXPECT_NEAR(f.scroll->HorizontalNormalizedPosition(), 0.75f, 1e-5f);
    // Content narrower than the view: nothing to scroll.
    f.content->sizeDelta.x = 300;
    f.content->anchoredPosition.x = 0;
    f.scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_EQ(f.content->anchoredPosition.x, 0);
    EXPECT_EQ(f.scroll->HorizontalNormalizedPosition(), 0);
}

TEST(ScrollView, ScrollToChildBringsItIntoViewWithinTheContentBounds) {
    ListFixture f;
    struct Case {
        int entry;
        bool centre;
        float anchoredX;
    };
    const std::vector<Case> cases = {
        {5, false, -200},  // 500..600 shown at the right edge
        {3, false, -200},  // already in view: no move
        {0, false, 0},     // back to the left edge
        {5, true, -350},   // centred
        {9, true, -600},   // centring would pass the end: clamped
        {0, true, 0},
    };
    for (auto& c : cases) {
        f.scroll->ScrollToChild(*f.entries[c.entry]->GetRectTransform(), c.centre);
        EXPECT_NEAR(f.content->anchoredPosition.x, c.anchoredX, 1e-3f) << "entry " << c.entry << " centre " << c.centre;
    }
    // The target without moving, for animated scrolls.
    Vec2 target = f.scroll->AnchoredPositionToShow(*f.entries[7]->GetRectTransform(), true);
    EXPECT_NEAR(target.x, -550, 1e-3f);
    EXPECT_EQ(f.content->anchoredPosition.x, 0);
}

TEST(ScrollView, DraggingMovesTheContentAndClampedStopsAtTheEnds) {
    ListFixture f;
    // The content follows the finger from where the drag began (past the threshold), so it never jumps.
    f.ui.Drag({600, 960}, {{580, 960}, {500, 960}});
    EXPECT_NEAR(f.content->anchoredPosition.x, -80, 1e-3f);
    f.ui.Drag({400, 960}, {{500, 960}, {700, 960}});
    EXPECT_NEAR(f.content->anchoredPosition.x, 0, 1e-3f);
    // Vertical movement is ignored by a horizontal list.
    f.ui.Drag({600, 960}, {{600, 900}, {500, 880}});
    EXPECT_NEAR(f.content->anchoredPosition.x, -100, 1e-3f);
    EXPECT_NEAR(f.content->anchoredPosition.y, 0, 1e-3f);
}

TEST(ScrollView, ElasticOverscrollsWhileDraggedAndSpringsBack) {
    ListFixture f(ScrollRect::MovementType::Elastic);
    f.ui.injected.PointerDown({400, 960});
    f.ui.world.Step();
    f.ui.injected.PointerMove({420, 960});
    f.ui.world.Step();
    f.ui.injected.PointerMove({600, 960});
    f.ui.world.Step();
    float pulled = f.content->anchoredPosition.x;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 200);  // rubber band: less than the finger moved
    f.ui.injected.PointerUp({600, 960});
    f.ui.world.StepSeconds(2);
    EXPECT_NEAR(f.content->anchoredPosition.x, 0, 0.5f);
}

TEST(ScrollView, InertiaKeepsMovingAfterReleaseAndSlowsDown) {
    ListFixture f(ScrollRect::MovementType::Clamped, true);
    f.ui.injected.PointerDown({700, 960});
    f.ui.world.Step();
    for (float x : {680.0f, 660.0f, 640.0f, 620.0f}) {
        f.ui.injected.PointerMove({x, 960});
        f.ui.world.Step();
    }
    f.ui.injected.PointerUp({620, 960});
    f.ui.world.Step();
    float released = f.content->anchoredPosition.x;
    EXPECT_LT(f.scroll->Velocity().x, 0);
    f.ui.world.Step(5);
    EXPECT_LT(f.content->anchoredPosition.x, released);
    f.ui.world.StepSeconds(10);
    EXPECT_EQ(f.scroll->Velocity().x, 0);
    EXPECT_GE(f.content->anchoredPosition.x, -600 - 1e-3f);
}

TEST(ScrollView, WheelScrollsAndAButtonInTheListStillClicksButNotWhenDraggedOrClipped) {
    ListFixture f;
    auto* button = f.entries[1]->AddComponent<Button>();
    int clicks = 0;
    auto sub = button->onClick.Add([&] { ++clicks; });
    // Wheel towards the user moves a horizontal list to the right-hand entries.
    f.ui.injected.Wheel({540, 960}, -1);
    f.ui.world.Step();
    EXPECT_NEAR(f.content->anchoredPosition.x, -40, 1e-3f);
    f.scroll->SetHorizontalNormalizedPosition(0);
    // Entry 1 is at screen x 440..540.
    f.ui.Tap({490, 960});
    EXPECT_EQ(clicks, 1);
    f.ui.Drag({490, 960}, {{470, 960}, {440, 960}});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(f.content->anchoredPosition.x, -30, 1e-3f);
    // Entry 9 lies outside the view: the viewport clips it from input as well as from drawing.
    f.scroll->SetHorizontalNormalizedPosition(0);
    f.ui.world.Step();
    EXPECT_NE(f.scroll->Object().GetComponent<RectMask2D>(), nullptr);
    auto* hidden = f.entries[9]->AddComponent<Button>();
    int hiddenClicks = 0;
    auto sub2 = hidden->onClick.Add([&] { ++hiddenClicks; });
    f.ui.Tap({340 + 950, 960});
    EXPECT_EQ(hiddenClicks, 0);
}

TEST(ScrollView, ValueChangedReportsTheNormalizedPosition) {
    ListFixture f;
    std::vector<Vec2> seen;
    auto sub = f.scroll->onValueChanged.Add([&](Vec2 n) { seen.push_back(n); });
    f.ui.world.Step();
    f.scroll->SetHorizontalNormalizedPosition(0.5f);
    f.ui.world.Step();
    f.ui.world.Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].x, 0.5f, 1e-5f);
}

}  // namespace

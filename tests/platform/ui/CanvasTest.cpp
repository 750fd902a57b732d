/*
 * Checks the numbers behind canvas layout: the scale factor for a screen size, the world corners
 * that anchors and pivots produce, and the alpha and flags that nested canvas groups fold into.
 * The scale and group rules are tested straight through static functions with tables of cases. The
 * layout tests build a live canvas, then read positions back through the rectangle or through
 * EventSystem, so scaling and screen mapping are covered together. Expected layout values are
 * written in reference units and multiplied by the scale when compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTestSupport.h"

using namespace Platform;

namespace {

struct ScaleCase {
    Vec2 screen;
    float match;
    float scale;
};

TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    // At 1080x1080 the width ratio is 1 and the height ratio 1080/1920 = 0.5625. Halfway in log
    // space is sqrt(1 * 0.5625) = 0.75, where a plain average would give 0.78125. In the same way
    // 2160x1920 has ratios 2 and 1, giving sqrt(2) and not 1.5.
    const std::vector<ScaleCase> cases = {
        {{1080, 1920}, 0, 1},        {{540, 960}, 0, 0.5f},       {{540, 960}, 1, 0.5f},
        {{1080, 1080}, 0, 1},        {{1080, 1080}, 1, 0.5625f},  {{1080, 1080}, 0.5f, 0.75f},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
    };
    for (auto& c : cases) {
        float s = Canvas::ComputeScale(Canvas::ScaleMode::ScaleWithScreenSize, c.screen, {1080, 1920}, c.match, 1);
        EXPECT_NEAR(s, c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // Constant pixel size ignores the screen and reference sizes and returns the last argument as
    // it is.
    EXPECT_FLOAT_EQ(Canvas::ComputeScale(Canvas::ScaleMode::ConstantPixelSize, {500, 500}, {1080, 1920}, 0, 2), 2);
    // A screen with no size must fall back to 1, because ratios of zero have no usable logarithm.
    EXPECT_FLOAT_EQ(Canvas::ComputeScale(Canvas::ScaleMode::ScaleWithScreenSize, {0, 0}, {1080, 1920}, 0, 1), 1);
}

struct CornerCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Expected world corners (bottom left, top right) in canvas-reference units; scaled below.
    Vec2 bottomLeft, topRight;
};

TEST(CanvasScale, AnchorsAndPivotPlaceWorldCornersUnderScaling) {
    // Screen 540x960 against 1080x1920: everything is half size; the root is 1080x1920 units.
    QmTest::UiWorld ui({540, 960});
    Canvas* canvas = ui.MakeCanvas("Canvas");
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas->GetRectTransform()->Size(), (Vec2{1080, 1920}));

    // For "centre" the anchor sits at (540, 960) and the pivot takes half the 200x100 size off
    // each way, so the bottom left is (440, 910). With stretched anchors sizeDelta is added to the
    // anchor span: 1080 - 100 = 980 wide, centred, which leaves a margin of 50 on both sides.
    const std::vector<CornerCase> cases = {
        {"bottom-left anchor, pivot 0", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 100}, {100, 200}, {300, 300}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"top-right anchor and pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {970, 1860}, {1070, 1910}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {50, 50}, {1030, 1870}},
        {"stretched bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 300}, {0, 20}, {1080, 320}},
    };
    for (auto& c : cases) {
        // Objects from earlier cases stay under the canvas. They do not disturb later ones, since
        // each rectangle is placed against the canvas and not against its siblings.
        auto* o = SceneObject::Create(c.name, &canvas->Object());
        auto& rt = o->AddRectTransform();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        Vec3 corners[4];
        rt.GetWorldCorners(corners);
        // The 0.5 is the canvas scale checked above; corner 0 is the bottom left and corner 2 the
        // top right.
        EXPECT_NEAR(corners[0].x, c.bottomLeft.x * 0.5f, 1e-3f) << c.name;
        EXPECT_NEAR(corners[0].y, c.bottomLeft.y * 0.5f, 1e-3f) << c.name;
        EXPECT_NEAR(corners[2].x, c.topRight.x * 0.5f, 1e-3f) << c.name;
        EXPECT_NEAR(corners[2].y, c.topRight.y * 0.5f, 1e-3f) << c.name;
    }
}

TEST(CanvasScale, ScreenSizeChangeResizesTheRootAndScreenPointsMapBack) {
    QmTest::UiWorld ui({1080, 1920});
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* button = QmTest::UiWorld::MakeRect("Button", &canvas->Object(), {0, 0}, {200, 100}, {0.5f, 1});
    // With the pivot on its top edge the rectangle hangs down from the top of the screen, so its
    // centre lies 50 units below it.
    button->GetRectTransform()->pivot = {0.5f, 1};
    // Top centre in screen pixels (top-left origin) is the rectangle's top edge.
    EXPECT_EQ(EventSystem::ScreenCenterOf(*button), (Vec2{540, 50}));
    // No world step follows, so the new size has to reach the scale factor and the layout by the
    // time they are next read. 720x1280 keeps the 9:16 shape, so both ratios are 2/3 and the
    // centre moves from y 50 to about 33.3.
    Canvas::SetScreenSize({720, 1280});
    EXPECT_NEAR(canvas->ScaleFactor(), 720.0f / 1080.0f, 1e-5f);
    Vec2 c = EventSystem::ScreenCenterOf(*button);
    EXPECT_NEAR(c.x, 360, 1e-3f);
    EXPECT_NEAR(c.y, 50 * 720.0f / 1080.0f, 1e-3f);
}

struct GroupLink {
    float alpha;
    bool interactable, blocks, ignoreParents;
};
struct GroupCase {
    const char* name;
    std::vector<GroupLink> chain;  // outermost first; the last is on the object itself
    float alpha;
    bool interactable, blocks;
};

TEST(CanvasGroupFolding, MultipliesAlphaAndAndsFlagsUpToAnIgnoringGroup) {
    QmTest::TestWorld world;
    // In "ignore stops only at itself" the middle group cuts off the outermost one, so its 0.5
    // alpha and its lock are lost. The innermost still folds with the middle: 0.5 * 1 = 0.5, with
    // blocking off. In the clamping case, alphas of 2 and -1 must end at 0, not -2.
    const std::vector<GroupCase> cases = {
        {"single", {{0.5f, true, true, false}}, 0.5f, true, true},
        {"alpha multiplies", {{0.5f, true, true, false}, {0.5f, true, true, false}}, 0.25f, true, true},
        {"outer not interactable", {{1, false, true, false}, {1, true, true, false}}, 1, false, true},
        {"outer does not block", {{1, true, false, false}, {1, true, true, false}}, 1, true, false},
        {"inner ignores parents", {{0.2f, false, false, false}, {0.5f, true, true, true}}, 0.5f, true, true},
        {"ignore stops only at itself", {{0.5f, false, true, false}, {1, true, true, true}, {0.5f, true, false, false}}, 0.5f, true, false},
        {"alpha clamps", {{2, true, true, false}, {-1, true, true, false}}, 0, true, true},
    };
    for (auto& c : cases) {
        SceneObject* parent = nullptr;
        SceneObject* leaf = nullptr;
        // Each link becomes the child of the one before it, so the chain has to be listed from the
        // outermost group inwards; the first has a null parent.
        for (auto& link : c.chain) {
            leaf = SceneObject::Create("g", parent);
            auto* g = leaf->AddComponent<CanvasGroup>();
            g->alpha = link.alpha;
            g->interactable = link.interactable;
            g->blocksRaycasts = link.blocks;
            g->ignoreParentGroups = link.ignoreParents;
            parent = leaf;
        }
        auto* child = SceneObject::Create("child", leaf);  // an object without a group inherits
        for (SceneObject* o : {leaf, child}) {
            CanvasGroup::State s = CanvasGroup::Effective(*o);
            EXPECT_NEAR(s.alpha, c.alpha, 1e-6f) << c.name;
            EXPECT_EQ(s.interactable, c.interactable) << c.name;
            EXPECT_EQ(s.blocksRaycasts, c.blocks) << c.name;
        }
    }
}

TEST(CanvasGroupFolding, DisabledGroupCountsForNothing) {
    QmTest::TestWorld world;
    auto* o = SceneObject::Create("g");
    auto* g = o->AddComponent<CanvasGroup>();
    g->alpha = 0;
    g->interactable = false;
    // The fields keep their blocking values, so only the disabled state can explain the neutral
    // result of alpha 1 and interactable.
    g->SetEnabled(false);
    CanvasGroup::State s = CanvasGroup::Effective(*o);
    EXPECT_EQ(s.alpha, 1);
    EXPECT_TRUE(s.interactable);
}

}  // namespace

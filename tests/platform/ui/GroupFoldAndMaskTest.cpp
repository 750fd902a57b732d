#include <gtest/gtest.h>

#include <vector>

#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiTestSupport.h"

using namespace Platform;

namespace {

// Two groups on one object, one of them ignoring the parents: drawing walked them in component
// order (so the later, ignoring group reset the earlier one) while interactability folded them
// the other way round. Both now use one fold: the groups of an object multiply, and an ignoring
// group drops only the groups of the objects above.
TEST(CanvasGroupFold, DrawingAndInteractabilityAgreeForTwoGroupsOnOneObject) {
    struct Case {
        const char* name;
        bool ignoreOnFirst;
        float alpha;
    };
    for (const Case& c : std::vector<Case>{{"ignoring group second", false, 0.25f}, {"ignoring group first", true, 0.25f}}) {
        SCOPED_TRACE(c.name);
        QmTest::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas("Canvas");
        auto* parent = QmTest::UiWorld::MakeRect("Parent", &canvas->Object(), {0, 0}, {400, 400});
        auto* above = parent->AddComponent<CanvasGroup>();
        above->alpha = 0.5f;
        auto* o = QmTest::UiWorld::MakeImage("Both", parent, {0, 0}, {200, 200});
        o->color = {0.25f, 1, 1, 1};
        auto* first = o->Object().AddComponent<CanvasGroup>();
        auto* second = o->Object().AddComponent<CanvasGroup>();
        first->alpha = second->alpha = 0.5f;
        first->interactable = false;
        (c.ignoreOnFirst ? first : second)->ignoreParentGroups = true;
        // A button below the object, without a graphic of its own (its disabled tint would dim the image).
        auto* button = QmTest::UiWorld::MakeRect("Button", &o->Object(), {0, 0}, {50, 50})->AddComponent<Button>();

        CanvasGroup::State effective = CanvasGroup::Effective(o->Object());
        EXPECT_FLOAT_EQ(effective.alpha, c.alpha) << "the parent's group does not count";
        EXPECT_FALSE(effective.interactable) << "the object's own non-interactable group does";
        DrawList list;
        AppendCanvases(list);
        // The only graphic drawn is the object's image.
        ASSERT_FALSE(list.Commands().empty());
        EXPECT_FLOAT_EQ(list.Commands()[0].vertices[0].color.a, effective.alpha);
        EXPECT_FALSE(button->IsInteractable());
        canvas->Walk([&](SceneObject& walked, const CanvasGroup::State& s) {
            if (&walked != &o->Object()) return;
            EXPECT_FLOAT_EQ(s.alpha, effective.alpha);
            EXPECT_EQ(s.interactable, effective.interactable);
            EXPECT_EQ(s.blocksRaycasts, effective.blocksRaycasts);
        });
    }
}

// A dropdown in a masked viewport (a scroll view's): its list is clipped by the mask like every
// other graphic under it, for drawing and for taps, and fades with the groups above it.
TEST(DropdownList, IsClippedByTheMasksAboveTheDropdown) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    // A 600x300 viewport around the screen centre (screen y 810..1110).
    auto* viewport = QmTest::UiWorld::MakeRect("Viewport", &canvas->Object(), {0, 0}, {600, 300});
    viewport->AddComponent<RectMask2D>();
    viewport->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* box = QmTest::UiWorld::MakeImage("Box", viewport, {0, 60}, {300, 60});  // screen y 870..930
    auto* dropdown = box->Object().AddComponent<Dropdown>();
    dropdown->AddOptions({"One", "Two", "Three", "Four", "Five"});
    dropdown->listColor = {0.5f, 0.5f, 0.5f, 1};
    ui.Tap(EventSystem::ScreenCenterOf(box->Object()));
    ASSERT_TRUE(dropdown->IsExpanded());
    auto items = dropdown->Items();
    ASSERT_EQ(items.size(), 5u);
    // Items hang below the box, 60 each: item 2 spans 1050..1110 (inside), item 4 1170..1230 (outside).
    Vec2 inside = EventSystem::ScreenCenterOf(*items[2]);
    Vec2 outside = EventSystem::ScreenCenterOf(*items[4]);
    EXPECT_NEAR(inside.y, 1080, 1e-3f);
    EXPECT_NEAR(outside.y, 1200, 1e-3f);

    DrawList list;
    AppendCanvases(list);
    // The list's canvas draws after the main one and starts with the viewport's clip.
    bool clippedList = false;
    std::vector<Rect> clips;
    for (auto& c : list.Commands()) {
        if (c.kind == DrawCommand::Kind::PushClip) clips.push_back(c.rect);
        if (c.kind == DrawCommand::Kind::PopClip && !clips.empty()) clips.pop_back();
        if (c.kind == DrawCommand::Kind::Triangles && !c.vertices.empty() && c.vertices[0].color.r == 0.5f) {
            ASSERT_FALSE(clips.empty()) << "a list quad drawn outside any clip";
            EXPECT_EQ(clips.back(), (Rect{240, 810, 600, 300}));
            EXPECT_FLOAT_EQ(c.vertices[0].color.a, 0.5f) << "the list fades with the groups above the dropdown";
            clippedList = true;
        }
    }
    EXPECT_TRUE(clippedList);

    // A tap on the clipped item reaches the blocker (closing the list) and chooses nothing.
    ui.Tap(outside);
    ui.world.Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 0);
    ui.Tap(EventSystem::ScreenCenterOf(box->Object()));
    ui.Tap(EventSystem::ScreenCenterOf(*dropdown->Items()[2]));
    ui.world.Step();
    EXPECT_EQ(dropdown->Value(), 2);
}

}  // namespace

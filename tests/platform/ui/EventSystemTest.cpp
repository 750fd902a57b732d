/*
 * Checks how pointer input finds its target: which object a raycast puts on top, which handler
 * then gets the press, drag, click or scroll, and when a click is cancelled. Tests lay out
 * overlapping images on one or two canvases, inject input and step the world, or call the event
 * system directly. Probe components write what they receive into a shared log, so the order of
 * notifications is compared as well as their number. The remaining tests count onClick calls or
 * read the button's tint.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiTestSupport.h"

using namespace Platform;

namespace {

// Records every pointer notification it receives, as "name:event".
struct Probe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IBeginDragHandler, IDragHandler,
               IEndDragHandler, IScrollHandler {
    // Must be set right after the component is added, because Note writes through it without a
    // null check.
    std::vector<std::string>* log = nullptr;
    void Note(const char* e) { log->push_back(Name() + ":" + e); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnScroll(PointerEventData&) override { Note("scroll"); }
};

// Each value changes one thing about the front button or its canvas; the other settings stay as in
// Normal, so a different result points to that one rule.
enum class Front { Normal, NoRaycastTarget, GroupNotBlocking, GroupNotInteractable, LowerCanvas, EarlierSibling,
                   RaycasterOff, Inactive, Transparent, OutsideMask };

struct RouteCase {
    const char* name;
    Front front;
    int backClicks, frontClicks;
    bool overUI;
};

// Two overlapping buttons: "Back" on canvas 0 and "Front" on canvas 1 (or a variant of it).
TEST(EventRouting, TopMostTargetThatAcceptsInputGetsTheClick) {
    // The locked group is the only case where neither button is clicked: its front button still
    // takes the hit, so the tap does not fall through, but its onClick stays quiet. A group that
    // does not block lets the same tap reach the back button.
    const std::vector<RouteCase> cases = {
        {"front on top wins", Front::Normal, 0, 1, true},
        {"raycastTarget off passes through", Front::NoRaycastTarget, 1, 0, true},
        {"group not blocking passes through", Front::GroupNotBlocking, 1, 0, true},
        {"non-interactable group swallows the click", Front::GroupNotInteractable, 0, 0, true},
        {"lower canvas sort order is below", Front::LowerCanvas, 1, 0, true},
        {"earlier sibling is below", Front::EarlierSibling, 1, 0, true},
        {"disabled raycaster on its canvas", Front::RaycasterOff, 1, 0, true},
        {"inactive object", Front::Inactive, 1, 0, true},
        {"transparent image still blocks", Front::Transparent, 0, 1, true},
        {"clipped by a mask", Front::OutsideMask, 1, 0, true},
    };
    for (auto& c : cases) {
        // A new world for each case keeps canvases and groups of one case out of the next.
        QmTest::UiWorld ui;
        Canvas* low = ui.MakeCanvas("Low", 0);
        Canvas* high = ui.MakeCanvas("High", c.front == Front::LowerCanvas ? -1 : 1);
        SceneObject* backParent = &low->Object();
        SceneObject* frontParent = &high->Object();
        if (c.front == Front::EarlierSibling) frontParent = backParent;
        if (c.front == Front::OutsideMask) {
            // A mask away from the tap point: the front button is clipped there.
            auto* mask = QmTest::UiWorld::MakeRect("Mask", frontParent, {0, 500}, {400, 200});
            mask->AddComponent<RectMask2D>();
            frontParent = mask;
        }
        auto* front = QmTest::UiWorld::MakeImage("Front", frontParent, {0, 0}, {300, 300});
        // The offset cancels the mask's own, so the button's rectangle lies over the tap point.
        // The mask covers canvas y 400 to 600, far from the centre at 0, so only clipping can keep
        // the tap from it.
        if (c.front == Front::OutsideMask) front->GetRectTransform()->anchoredPosition = {0, -500};
        auto* back = QmTest::UiWorld::MakeImage("Back", backParent, {0, 0}, {300, 300});
        // When both buttons share a parent the order of these two calls decides the result: the
        // back button goes first, then the front one is moved before it and ends up below.
        back->Object().SetAsFirstSibling();
        if (c.front == Front::EarlierSibling) front->Object().SetAsFirstSibling();  // drawn first: below
        int backClicks = 0, frontClicks = 0;
        auto* backButton = back->Object().AddComponent<Button>();
        auto* frontButton = front->Object().AddComponent<Button>();
        auto s1 = backButton->onClick.Add([&] { ++backClicks; });
        auto s2 = frontButton->onClick.Add([&] { ++frontClicks; });
        // Covers the variants that are set on finished objects. Sort order, sibling order and the
        // mask were dealt with while building, so they fall to the default.
        switch (c.front) {
            case Front::NoRaycastTarget: front->raycastTarget = false; break;
            case Front::GroupNotBlocking: high->Object().AddComponent<CanvasGroup>()->blocksRaycasts = false; break;
            case Front::GroupNotInteractable: high->Object().AddComponent<CanvasGroup>()->interactable = false; break;
            // Switches off hit testing for the whole upper canvas while its button stays active
            // and visible.
            case Front::RaycasterOff: high->Object().AddComponent<GraphicRaycaster>()->SetEnabled(false); break;
            case Front::Inactive: front->Object().SetActive(false); break;
            case Front::Transparent: front->color = Color::Clear(); break;
            default: break;
        }
        ui.Tap({540, 960});
        EXPECT_EQ(backClicks, c.backClicks) << c.name;
        EXPECT_EQ(frontClicks, c.frontClicks) << c.name;
        // One of the two buttons is still under the point in each case, so the pointer counts as
        // over UI even when no click was delivered.
        EXPECT_EQ(ui.events.IsPointerOverUI({540, 960}), c.overUI) << c.name;
        // The canvas itself does not count as UI: the corner lies outside both buttons.
        EXPECT_FALSE(ui.events.IsPointerOverUI({10, 10})) << c.name;
    }
}

TEST(EventRouting, RaycastAllListsHitsTopMostFirst) {
    QmTest::UiWorld ui;
    Canvas* low = ui.MakeCanvas("Low", 0);
    Canvas* high = ui.MakeCanvas("High", 5);
    QmTest::UiWorld::MakeImage("A", &low->Object(), {0, 0}, {400, 400});
    QmTest::UiWorld::MakeImage("B", &low->Object(), {0, 0}, {300, 300});
    auto* c = QmTest::UiWorld::MakeImage("C", &high->Object(), {0, 0}, {200, 200});
    QmTest::UiWorld::MakeImage("D", &c->Object(), {0, 0}, {100, 100});
    std::string order;
    for (auto& hit : ui.events.RaycastAll({540, 960})) order += hit.object->Name();
    // Canvas sort order comes first, so C and D precede A and B. Within a canvas a child lies
    // above its parent and a later sibling above an earlier one.
    EXPECT_EQ(order, "DCBA");
    order.clear();
    // 120 to the right of the centre is outside C and D, which reach 100 and 50, but inside B and
    // A, which reach 150 and 200.
    for (auto& hit : ui.events.RaycastAll({540 + 120, 960})) order += hit.object->Name();
    EXPECT_EQ(order, "BA");
}

struct PointerCase {
    const char* name;
    std::vector<Vec2> moves;  // after a press at (540, 960); release at the last point
    std::vector<std::string> expected;
};

// A button inside a draggable panel: short moves still click, a drag past the threshold goes
// to the panel and cancels the click.
TEST(EventRouting, DragThresholdDecidesBetweenClickAndDrag) {
    // A move of 9 pixels is still a click and one of exactly 10 starts a drag. As the drag goes to
    // another object, the item gets its up at once, between begin and the first drag, and no
    // second one on release. Coming back to the start does not restore the click.
    const std::vector<PointerCase> cases = {
        {"no move", {}, {"Item:down", "Item:up", "Item:click"}},
        {"9 pixels", {{549, 960}}, {"Item:down", "Item:up", "Item:click"}},
        {"10 pixels", {{550, 960}}, {"Item:down", "Panel:begin", "Item:up", "Panel:drag", "Panel:end"}},
        {"drag and come back", {{540, 900}, {540, 960}},
         {"Item:down", "Panel:begin", "Item:up", "Panel:drag", "Panel:drag", "Panel:end"}},
    };
    for (auto& c : cases) {
        QmTest::UiWorld ui;
        Canvas* canvas = ui.MakeCanvas("Canvas");
        auto* panelImage = QmTest::UiWorld::MakeImage("Panel", &canvas->Object(), {0, 0}, {800, 800});
        std::vector<std::string> log;
        auto* panel = panelImage->Object().AddComponent<Probe>();
        panel->log = &log;
        auto* itemImage = QmTest::UiWorld::MakeImage("Item", &panelImage->Object(), {0, 0}, {200, 200});
        // The item handles press and click only; drags bubble to the panel.
        struct ClickOnly : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
            // Filled in as soon as the component is added, before any input is injected.
            std::vector<std::string>* log;
            void OnPointerDown(PointerEventData&) override { log->push_back("Item:down"); }
            void OnPointerUp(PointerEventData&) override { log->push_back("Item:up"); }
            void OnPointerClick(PointerEventData&) override { log->push_back("Item:click"); }
        };
        itemImage->Object().AddComponent<ClickOnly>()->log = &log;
        std::vector<Vec2> moves = c.moves;
        ui.injected.PointerDown({540, 960});
        ui.world.Step();
        Vec2 last{540, 960};
        for (Vec2 m : moves) {
            ui.injected.PointerMove(m);
            // Stepping after each move delivers it separately, so two moves give two drag entries
            // in the log.
            ui.world.Step();
            last = m;
        }
        // Releasing at the last point adds no movement, so the number of drags equals the number
        // of moves.
        ui.injected.PointerUp(last);
        ui.world.Step();
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(EventRouting, ClickNeedsPressAndReleaseOnTheSameTarget) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    std::vector<std::string> log;
    auto* a = QmTest::UiWorld::MakeImage("A", &canvas->Object(), {-300, 0}, {200, 200});
    auto* b = QmTest::UiWorld::MakeImage("B", &canvas->Object(), {300, 0}, {200, 200});
    for (auto* img : {a, b}) img->Object().AddComponent<Probe>()->log = &log;
    // Press on A, release on B: A gets press and release, nobody gets a click; B no drag either
    // because drags go to the pressed object's drag handler (A).
    ui.injected.PointerDown({240, 960});
    // No move is injected, yet the release point is 600 pixels away, so begin and drag are sent
    // before the up. Here A is both the pressed and the dragged object, so its up comes after the
    // drag and not early as with the panel.
    ui.injected.PointerUp({840, 960});
    ui.world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:begin", "A:drag", "A:up", "A:end"}));
    log.clear();
    // Press on B and release outside everything: no click.
    ui.injected.PointerDown({840, 960});
    // B covers screen y 860 to 1060, so the release at 200 misses it. Only the click is counted,
    // because the drag also leaves entries in the log.
    ui.injected.PointerUp({845, 200});
    ui.world.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:click"), 0);
    log.clear();
    // An ordinary tap after the two cancelled ones shows that no press or drag state was left
    // behind.
    ui.Tap({840, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"B:down", "B:up", "B:click"}));
}

TEST(EventRouting, WheelGoesToTheScrollHandlerUnderThePointer) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    std::vector<std::string> log;
    auto* list = QmTest::UiWorld::MakeImage("List", &canvas->Object(), {0, 0}, {400, 400});
    list->Object().AddComponent<Probe>()->log = &log;
    // The row lies under the pointer but handles no scrolling, so the event climbs to its parent,
    // the list.
    QmTest::UiWorld::MakeImage("Row", &list->Object(), {0, 0}, {100, 100});
    ui.injected.Wheel({540, 960}, 1);
    // Outside the list there is no handler to find, so this turn of the wheel adds nothing to the
    // log.
    ui.injected.Wheel({10, 10}, 1);
    ui.world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"List:scroll"}));
}

TEST(EventRouting, CodeCanPressAButtonDirectlyOrByTappingItsCentre) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    // Off centre on purpose for the mapping: canvas (100, -400) is screen (640, 1360), which
    // ScreenCenterOf has to work out.
    auto* image = QmTest::UiWorld::MakeImage("Play", &canvas->Object(), {100, -400}, {200, 100});
    auto* button = image->Object().AddComponent<Button>();
    int clicks = 0;
    auto sub = button->onClick.Add([&] { ++clicks; });
    // Goes to the object without a raycast and acts at once; no world step is needed before the
    // count is read.
    EXPECT_TRUE(ui.events.Click(image->Object()));
    EXPECT_EQ(clicks, 1);
    // Takes the full route through the raycast and returns the object it hit, which proves that
    // nothing else was in the way.
    EXPECT_EQ(ui.events.TapAt(EventSystem::ScreenCenterOf(image->Object())), &image->Object());
    EXPECT_EQ(clicks, 2);
    // Not interactable: the press arrives but onClick stays quiet.
    button->interactable = false;
    ui.events.Click(image->Object());
    ui.events.TapAt(EventSystem::ScreenCenterOf(image->Object()));
    EXPECT_EQ(clicks, 2);
    // A blocker on top stops the tap, not the direct click.
    button->interactable = true;
    // Added last under the same canvas, so it lies above the button, and at 1080x1920 it covers
    // the whole screen.
    QmTest::UiWorld::MakeImage("Blocker", &canvas->Object(), {0, 0}, {1080, 1920});
    ui.events.TapAt(EventSystem::ScreenCenterOf(image->Object()));
    EXPECT_EQ(clicks, 2);
    ui.events.Click(image->Object());
    EXPECT_EQ(clicks, 3);
}

TEST(EventRouting, ButtonTintFollowsPressAndGroupLock) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* image = QmTest::UiWorld::MakeImage("Play", &canvas->Object(), {0, 0}, {200, 100});
    auto* button = image->Object().AddComponent<Button>();
    // Without a fade the tint reaches its target colour within one step; otherwise the checks
    // would meet a colour in between.
    button->colors.fadeDuration = 0;
    ui.world.Step();
    EXPECT_EQ(image->tint, button->colors.normalColor);
    ui.injected.PointerDown({540, 960});
    ui.world.Step();
    EXPECT_EQ(image->tint, button->colors.pressedColor);
    // The button is let go first, so the disabled colour below comes from the group alone and not
    // from a press still being held.
    ui.injected.PointerUp({540, 960});
    ui.world.Step();
    // The group sits on the canvas and the button's own interactable flag is untouched: the lock
    // has to be inherited, and one step is enough for it to show.
    auto* group = canvas->Object().AddComponent<CanvasGroup>();
    group->interactable = false;
    ui.world.Step();
    EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
    EXPECT_EQ(image->tint, button->colors.disabledColor);
}

}  // namespace

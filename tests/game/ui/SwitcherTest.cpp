/*
 * Drives the interface widgets through their public calls, simulated presses and stepped frames,
 * then reads back state, events and positions. State and events are expected at once, while
 * movement spreads over frames and lasts 1 / speed seconds, so many tests look once midway and
 * once after the end. A negative speed places the widget immediately. Fields have to be set before
 * the first Step, or before SetActive(true) where the object starts inactive, because the widgets
 * take their starting state from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/ButtonAnimation.h"
#include "game/ui/ButtonBehaviour.h"
#include "game/ui/PanelSwitcher.h"
#include "game/ui/SideAppearPanel.h"
#include "game/ui/Switcher.h"
#include "platform/engine/Time.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTestSupport.h"

using namespace Platform;
using VeskPack::UI::Switcher;

namespace {

using Strings = std::vector<std::string>;

// A switcher with a background image, a knob 40 units right of its centre and a button; made
// inactive so that the test can set it up before it wakes.
struct SwitcherRig {
    SceneObject* object;
    Switcher* switcher;
    Image* knob;
    Strings events;
    SubscriptionBag subs;
    // The object is made inactive before its components are added, so the switcher does not wake
    // until the test activates it. The subscriptions are made here, before that, so the events
    // raised on waking are recorded too. They capture this, so the rig must not be copied or
    // moved.
    explicit SwitcherRig(SceneObject* parent) {
        object = QmTest::UiWorld::MakeRect("Switcher", parent, {0, 0}, {160, 80});
        object->SetActive(false);
        object->AddComponent<Image>();
        object->AddComponent<Button>();
        // The knob's own place, x = 40, is the on position; off is its mirror image at -40.
        knob = QmTest::UiWorld::MakeImage("Knob", object, {40, 0}, {60, 60});
        switcher = object->AddComponent<Switcher>();
        switcher->Handler = &knob->Object();
        subs += switcher->OnEvent.Add([this] { events.push_back("On"); });
        subs += switcher->OffEvent.Add([this] { events.push_back("Off"); });
        subs += switcher->SwitchEvent.Add([this](bool s) { events.push_back(s ? "Switch(true)" : "Switch(false)"); });
    }
    float KnobX() const { return knob->GetRectTransform()->anchoredPosition.x; }
};

TEST(Switcher, StartStateComesFromTheStoreWhenSaveableAndNotifies) {
    struct Case {
        const char* name;
        bool saveable;
        std::string id;
        int stored;  // 0: no key
        bool stateOnStart;
        bool expected;
    };
    // In the rows where the store could decide, the stored sign and StateOnStart disagree, so the
    // result tells which one was used. A stored 1 means on and -1 means off.
    const std::vector<Case> cases = {
        {"not saveable", false, "Sw", -1, true, true},
        {"stored -1 wins over StateOnStart", true, "Sw", -1, true, false},
        {"stored 1", true, "Sw", 1, false, true},
        {"no key: StateOnStart", true, "Sw", 0, false, false},
        {"empty ID: StateOnStart", true, "", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmTest::UiWorld ui;
        // The key has to be there before the rig is activated, since the start state is settled on
        // waking.
        if (c.stored != 0) PreferenceStore::Current().SetInt(c.id, c.stored);
        SwitcherRig rig(&ui.MakeCanvas("Canvas")->Object());
        rig.switcher->Saveable = c.saveable;
        rig.switcher->ID = c.id;
        rig.switcher->StateOnStart = c.stateOnStart;
        rig.object->SetActive(true);
        // No Step has run yet: state and events are both ready when SetActive returns. On or Off
        // comes before the general Switch event.
        EXPECT_EQ(rig.switcher->CurrentState, c.expected);
        EXPECT_EQ(rig.events, c.expected ? (Strings{"On", "Switch(true)"}) : (Strings{"Off", "Switch(false)"}));
        if (c.saveable && c.id.empty()) EXPECT_TRUE(ui.world.log().Contains(LogLevel::Error, " Warning! Switcher's  ID is null."));
        // Leaves time for a knob travel of 0.2 s at the switcher's own speed.
        ui.world.Step(20);
        EXPECT_FLOAT_EQ(rig.KnobX(), c.expected ? 40 : -40);
    }
}

TEST(Switcher, SwitchingRemembersTheStateAndFlushesTheStore) {
    QmTest::UiWorld ui;
    SwitcherRig rig(&ui.MakeCanvas("Canvas")->Object());
    rig.switcher->Saveable = true;
    rig.switcher->ID = "SoundSwitch";
    rig.object->SetActive(true);
    // Waking already saves the start state, before anything has been switched.
    EXPECT_EQ(PreferenceStore::Current().GetInt("SoundSwitch"), 1);
    rig.switcher->Switch();
    EXPECT_EQ(PreferenceStore::Current().GetInt("SoundSwitch"), -1);
    EXPECT_FALSE(PreferenceStore::Current().IsDirty()) << "written at once";
    rig.switcher->ResetSave();
    EXPECT_FALSE(PreferenceStore::Current().HasKey("SoundSwitch"));
    EXPECT_TRUE(ui.world.log().Contains("Key 'SoundSwitch' on the object 'Switcher' was deleted"));
    rig.switcher->SetRandomID();
    // This is the text form of a version 4 UUID: 36 characters in groups of 8, 4, 4, 4 and 12. The
    // version digit opens the third group, at index 8 + 1 + 4 + 1 = 14.
    EXPECT_EQ(rig.switcher->ID.size(), 36u);
    EXPECT_EQ(rig.switcher->ID[14], '4');
}

TEST(Switcher, ClickTogglesAndTheKnobTravelsWithEasedPositionAndLinearColours) {
    QmTest::UiWorld ui;
    SwitcherRig rig(&ui.MakeCanvas("Canvas")->Object());
    rig.switcher->StateOnStart = false;
    rig.object->SetActive(true);
    ui.world.Step(20);
    // Drops the Off events from waking, so that the list holds just what the press causes.
    rig.events.clear();
    rig.object->GetComponent<Button>()->Press();
    EXPECT_EQ(rig.events, (Strings{"On", "Switch(true)"}));
    // The first entry is taken before any frame passes, so an index in xs equals the number of
    // frames stepped.
    std::vector<float> xs{rig.KnobX()};
    for (int i = 0; i < 15; ++i) {
        ui.world.Step();
        xs.push_back(rig.KnobX());
    }
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_FLOAT_EQ(xs.back(), 40);
    // The search compares exactly, so the knob has to land on 40 itself and not merely near it. If
    // it never did, the result would be 16 and the next check would fail.
    int frames = static_cast<int>(std::find(xs.begin(), xs.end(), 40.0f) - xs.begin());
    EXPECT_NEAR(frames, 12, 1) << "0.2 s at speed 5";
    rig.switcher->SetVisualValue(0.25f);
    // e = 2 * 0.25^2 = 0.125: the knob at 40 * (2e - 1); colours blend linearly.
    EXPECT_FLOAT_EQ(rig.KnobX(), 40 * (2 * 0.125f - 1));
    Color bg = rig.object->GetComponent<Image>()->color;
    // The two images blend in opposite directions and use the plain 0.25, not the eased 0.125: the
    // background's red falls to 0.75 while the knob's rises to 0.25.
    EXPECT_FLOAT_EQ(bg.r, 1 - 0.25f);
    EXPECT_FLOAT_EQ(rig.knob->color.r, 0.25f);
    rig.switcher->Reverse = true;
    rig.switcher->SetVisualValue(0.25f);
    // Reverse replaces e with 1 - e, here 0.875, which puts the knob at 40 * 0.75 = 30, the mirror
    // image of the place above.
    EXPECT_FLOAT_EQ(rig.KnobX(), 40 * (2 * (1 - 2 * 0.25f * 0.25f) - 1));
    rig.switcher->Reverse = false;
    // Reverse has to be off again first, as a value clamped to 1 would otherwise put the knob at
    // -40.
    rig.switcher->SetVisualValue(3);
    EXPECT_FLOAT_EQ(rig.KnobX(), 40) << "clamped";
}

TEST(Switcher, WithoutNotificationRaisesNothingAndNegativeSpeedShowsTheEndAtOnce) {
    QmTest::UiWorld ui;
    SwitcherRig rig(&ui.MakeCanvas("Canvas")->Object());
    rig.object->SetActive(true);
    rig.events.clear();
    // The position is checked without a Step, so the negative speed must have moved the knob
    // inside the call.
    rig.switcher->SwitchOffWithoutNotification(-1);
    EXPECT_FLOAT_EQ(rig.KnobX(), -40);
    rig.switcher->SwitchWithoutNotification();
    EXPECT_TRUE(rig.switcher->CurrentState);
    // The switcher is already on, yet SwitchOn still raises its events. Finding one pair in the
    // list also proves that the two silent calls before it added nothing.
    rig.switcher->SwitchOn(-1);
    EXPECT_EQ(rig.events, (Strings{"On", "Switch(true)"}));
    EXPECT_FLOAT_EQ(rig.KnobX(), 40);
    // Knob travel runs on scaled time, so the switch made at scale 0 is held back and moves once
    // the scale is 1 again.
    Time::SetTimeScale(0);
    rig.switcher->Switch(false);
    ui.world.Step(50);
    EXPECT_FLOAT_EQ(rig.KnobX(), 40) << "frozen at time scale 0";
    Time::SetTimeScale(1);
    ui.world.Step(20);
    EXPECT_FLOAT_EQ(rig.KnobX(), -40);
}

TEST(PanelSwitcher, StartsOpenAtOnceAndSlidesBothPanels) {
    QmTest::UiWorld ui;
    SceneObject* root = &ui.MakeCanvas("Canvas")->Object();
    // Three places serve two panels. Open puts the first panel in the centre and the second on the
    // right; closed puts the first on the left and the second in the centre.
    auto* left = QmTest::UiWorld::MakeRect("Left", root, {-1080, 0}, {1, 1});
    auto* centre = QmTest::UiWorld::MakeRect("Center", root, {0, 0}, {1, 1});
    auto* right = QmTest::UiWorld::MakeRect("Right", root, {1080, 0}, {1, 1});
    // Both panels begin away from all three places, so the matches below can only come from the
    // switcher moving them.
    auto* first = QmTest::UiWorld::MakeRect("First", root, {300, 300}, {100, 100});
    auto* second = QmTest::UiWorld::MakeRect("Second", root, {-300, 300}, {100, 100});
    auto* panels = SceneObject::Create("Panels", root)->AddComponent<Quillmere::UI::PanelSwitcher>();
    panels->LeftRect = left;
    panels->CenterRect = centre;
    panels->RightRect = right;
    panels->FirstPanel = first;
    panels->SecondPanel = second;
    panels->Speed = 2;
    ui.world.Step();
    EXPECT_TRUE(panels->opened());
    EXPECT_EQ(first->GetTransform().Position(), centre->GetTransform().Position());
    EXPECT_EQ(second->GetTransform().Position(), right->GetTransform().Position());
    panels->Switch();
    EXPECT_FALSE(panels->opened());
    // At speed 2 a slide takes 0.5 s, so ten frames fall inside it and thirty more go past its
    // end.
    ui.world.Step(10);
    float midway = first->GetTransform().Position().x;
    EXPECT_LT(midway, centre->GetTransform().Position().x);
    EXPECT_GT(midway, left->GetTransform().Position().x);
    ui.world.Step(30);
    EXPECT_EQ(first->GetTransform().Position(), left->GetTransform().Position());
    EXPECT_EQ(second->GetTransform().Position(), centre->GetTransform().Position());
    panels->Open(1);
    ui.world.Step(5);
    panels->Close(-1);  // stops the running slide and places at once
    // A slide left over from Open(1) would carry the first panel off the left place during these
    // frames.
    ui.world.Step(40);
    EXPECT_EQ(first->GetTransform().Position(), left->GetTransform().Position());
}

TEST(SideAppearPanel, SlidesBetweenItsPlacesFollowsItsToggleAndIgnoresCallsWhileInactive) {
    QmTest::UiWorld ui;
    SceneObject* root = &ui.MakeCanvas("Canvas")->Object();
    auto* openPlace = SceneObject::Create("OpenPos", root);
    openPlace->GetTransform().SetLocalPosition({0, 100, 0});
    auto* closePlace = SceneObject::Create("ClosePos", root);
    closePlace->GetTransform().SetLocalPosition({0, -200, 0});
    auto* toggle = QmTest::UiWorld::MakeImage("Toggle", root, {0, 0}, {10, 10})->Object().AddComponent<Toggle>();
    SceneObject* o = SceneObject::Create("Panel", root);
    auto* panel = o->AddComponent<Quillmere::UI::SideAppearPanel>();
    panel->OpenStatePos = openPlace;
    panel->CloseStatePos = closePlace;
    panel->Toggle = toggle;
    ui.world.Step();
    panel->SetState(false, -1);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vec3{0, -200, 0}));
    EXPECT_FALSE(toggle->IsOn()) << "the toggle shows the state";
    // The link works both ways: SetState moved the toggle above, and here the toggle sends the
    // panel to its open place.
    toggle->SetIsOn(true);
    ui.world.Step(15);
    float y = o->GetTransform().LocalPosition().y;
    EXPECT_GT(y, -200);
    EXPECT_LT(y, 100);
    ui.world.Step(20);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vec3{0, 100, 0})) << "0.5 s at speed 2";
    o->SetActive(false);
    panel->Close();
    EXPECT_TRUE(toggle->IsOn()) << "an inactive panel does nothing, not even the toggle";
    o->SetActive(true);
    // The Close made while inactive is dropped, not postponed: these frames would be enough to
    // show a slide that started late.
    ui.world.Step(40);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vec3{0, 100, 0}));
}

struct CountingButton : Quillmere::UI::ButtonBehaviour {
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

TEST(ButtonBehaviour, ClicksReachOnClickWhileEnabled) {
    QmTest::UiWorld ui;
    Image* image = QmTest::UiWorld::MakeImage("Button", &ui.MakeCanvas("Canvas")->Object(), {0, 0}, {200, 100});
    auto* button = image->Object().AddComponent<Button>();
    auto* behaviour = image->Object().AddComponent<CountingButton>();
    // Tap sends a pointer through the event system, while Press further down acts on the button
    // directly; both have to reach OnClick.
    ui.Tap(EventSystem::ScreenCenterOf(image->Object()));
    EXPECT_EQ(behaviour->clicks, 1);
    // This disables the behaviour and not the button, so the press still happens but is no longer
    // passed on.
    behaviour->SetEnabled(false);
    button->Press();
    EXPECT_EQ(behaviour->clicks, 1);
    behaviour->SetEnabled(true);
    button->Press();
    EXPECT_EQ(behaviour->clicks, 2);
    EXPECT_EQ(behaviour->GetButton(), button);
}

TEST(ButtonAnimation, PressShrinksAndReleaseGrowsBackOverOneOverSpeed) {
    QmTest::UiWorld ui;
    Image* image = QmTest::UiWorld::MakeImage("Button", &ui.MakeCanvas("Canvas")->Object(), {0, 0}, {200, 100});
    image->Object().AddComponent<Button>();
    image->Object().AddComponent<Quillmere::UI::ButtonAnimation>();
    Vec2 centre = EventSystem::ScreenCenterOf(image->Object());
    ui.injected.PointerDown(centre);
    // The press lasts 1 / 8 = 0.125 s, so four frames catch the scale between 1 and 0.95. The
    // pointer stays down for the six frames after that, and the scale must stop at 0.95.
    ui.world.Step(4);
    float midway = image->GetTransform().LocalScale().x;
    EXPECT_LT(midway, 1);
    EXPECT_GT(midway, 0.95f);
    ui.world.Step(6);
    EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, 0.95f) << "0.125 s at speed 8";
    ui.injected.PointerUp(centre);
    ui.world.Step(10);
    EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().y, 1);
}

}  // namespace

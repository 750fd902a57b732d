/*
 * Drives real windows through their opening and closing in a small simulated UI world, one frame
 * at a time, and checks their states, events and canvas group. A typical test makes a WindowWorld,
 * makes a window with a method and a start state, lets Furnish add what that method moves, and
 * steps one frame so that the start-up open or close is over. A log attached after that frame
 * holds just the events of the calls under test. The test then calls the window and steps until
 * its state settles. Time scale and audio backend are global, so the tests that change them set
 * them back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/WindowBehaviour.h"
#include "game/ui/WindowStatesText.h"
#include "game/ui/WindowSingleton.h"
#include "game/ui/WindowWorld.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/services/StateDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Text.h"

using namespace Platform;
using QmTest::WindowWorld;
using Window = VeskPack::UI::Window;
using Method = Window::PanelOpenCloseMethods;
using Awake = Window::WindowStatesAwake;
using States = Window::WindowStatesRead;

namespace {

using Strings = std::vector<std::string>;

// Gives a window what its method works on: an animator with Open/Close triggers, side panels
// and a background, or a scaled panel.
void Furnish(Window& w, Method method) {
    // The method must match the one the window was made with, since the fields filled here are the
    // ones that method reads. Instantly and Slowly need nothing more and fall through unchanged.
    SceneObject& o = w.Object();
    if (method == Method::Animator) {
        // Static because each animator gets a bare pointer to it, so it has to outlive the
        // windows. It is filled on the first call and shared by later ones, which the empty check
        // on the parameters ensures.
        static AnimatorController controller;
        if (controller.parameters.empty()) {
            controller.parameters = {{"Open", AnimatorParameterType::Trigger}, {"Close", AnimatorParameterType::Trigger},
                                     {"Speed", AnimatorParameterType::Float}};
            AnimatorLayer layer;
            layer.defaultState = "Hidden";
            // Each state also consumes the trigger that would keep it where it is.
            StateTransition toShown{"Shown", false, 1, {{"Open", ConditionMode::If, 0}}};
            StateTransition toHidden{"Hidden", false, 1, {{"Close", ConditionMode::If, 0}}};
            layer.states.push_back({"Hidden", nullptr, 1, {toShown, toHidden}});
            layer.states.push_back({"Shown", nullptr, 1, {toHidden, toShown}});
            controller.layers = {layer};
        }
        o.AddComponent<Animator>()->controller = &controller;
    }
    if (method == Method::SideAppearCurve || method == Method::SideAppearConstant) {
        // The resting places are deliberately off the anchor line: a panel hides at the mirror of
        // its rest, so Left goes from 100 to -100 and Up from 300 to -300. At 0 the two ends would
        // coincide and no movement could be measured.
        w.SideAppear_Left = QmTest::UiWorld::MakeRect("Left", &o, {100, 0}, {100, 100});
        w.SideAppear_Up = QmTest::UiWorld::MakeRect("Up", &o, {0, 300}, {100, 100});
        auto* background = QmTest::UiWorld::MakeImage("Background", &o, {0, 0}, {600, 800});
        // A partly transparent rest colour, so a test can tell a background restored to its own
        // 0.6 from one faded to full alpha.
        background->color = Color{0, 0, 0, 0.6f};
        w.SideAppear_Backgrounds = {Ref<Image>(background)};
    }
    if (method == Method::ScaledPopUp) w.PopUpScale_ScaledPanel = QmTest::UiWorld::MakeRect("Panel", &o, {0, 0}, {500, 500});
}

// One row of the open and close tables: the method, and what a single call with it must produce.
struct MethodCase {
    Method method;
    Strings events;  // "Event:state at the raise"
    Strings states;  // the states passed through, from the call on
    // The canvas group once the window has settled: alpha, interactable, blocksRaycasts.
    CanvasGroup::State group;
};

// The state stored with each event shows the order inside a method. Slowly raises Open while still
// Closed and then becomes Opening; the side methods change state first, so their Open already
// carries Opening. The Animator row expects the group to stay at its closed values although the
// window is Opened.
TEST(WindowMethods, OpenFromClosed) {
    const std::vector<MethodCase> cases = {
        {Method::Animator, {"Switch(true):Closed", "Open:Closed", "EndOpen:Closed"}, {"Opened"}, {0, false, false}},
        {Method::Instantly, {"Switch(true):Closed", "Open:Closed", "EndOpen:Closed"}, {"Opened"}, {1, true, true}},
        {Method::Slowly, {"Switch(true):Closed", "Open:Closed", "EndOpen:Opened"}, {"Opening", "Opened"}, {1, true, true}},
        {Method::SideAppearCurve, {"Switch(true):Opening", "Open:Opening", "EndOpen:Opened"}, {"Opening", "Opened"}, {1, true, true}},
        {Method::SideAppearConstant, {"Switch(true):Opening", "Open:Opening", "EndOpen:Opened"}, {"Opening", "Opened"}, {1, true, true}},
        {Method::ScaledPopUp, {"Switch(true):Closed", "Open:Closed", "EndOpen:Opened"}, {"Opening", "Opened"}, {1, true, true}},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(EnumName(c.method));
        WindowWorld w;
        Window* window = w.MakeWindow("Window", c.method);
        Furnish(*window, c.method);
        // This frame runs the start-up close. Attaching the log earlier would put the three close
        // events in front of the expected ones.
        w.ui.world.Step();
        ASSERT_EQ(window->CurrentWindowState, States::Closed);
        QmTest::WindowLog log;
        log.Attach(*window);
        window->Open();
        Strings states = w.StatesUntilSettled(*window);  // from the state right after the call
        EXPECT_EQ(log.events, c.events);
        EXPECT_EQ(states, c.states);
        CanvasGroup::State g = WindowWorld::Group(*window);
        EXPECT_EQ(g.alpha, c.group.alpha);
        EXPECT_EQ(g.interactable, c.group.interactable);
        EXPECT_EQ(g.blocksRaycasts, c.group.blocksRaycasts);
    }
}

// The mirror of the opening table, from a window that starts open. ScaledPopUp differs from its
// own opening: it passes through no Closing state and reads Closed right after the call, while
// EndClose still comes later, at the end of the animation. The Animator row again keeps the group
// as it was, here at its open values.
TEST(WindowMethods, CloseFromOpened) {
    const std::vector<MethodCase> cases = {
        {Method::Animator, {"Switch(false):Opened", "Close:Opened", "EndClose:Opened"}, {"Closed"}, {1, true, true}},
        {Method::Instantly, {"Switch(false):Opened", "Close:Opened", "EndClose:Opened"}, {"Closed"}, {0, false, false}},
        {Method::Slowly, {"Switch(false):Opened", "Close:Opened", "EndClose:Closed"}, {"Closing", "Closed"}, {0, false, false}},
        {Method::SideAppearCurve, {"Switch(false):Closing", "Close:Closing", "EndClose:Closed"}, {"Closing", "Closed"}, {0, false, false}},
        {Method::SideAppearConstant, {"Switch(false):Closing", "Close:Closing", "EndClose:Closed"}, {"Closing", "Closed"}, {0, false, false}},
        {Method::ScaledPopUp, {"Switch(false):Opened", "Close:Opened", "EndClose:Closed"}, {"Closed"}, {0, false, false}},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(EnumName(c.method));
        WindowWorld w;
        Window* window = w.MakeWindow("Window", c.method, Awake::Open);
        Furnish(*window, c.method);
        w.ui.world.Step();
        ASSERT_EQ(window->CurrentWindowState, States::Opened);
        QmTest::WindowLog log;
        log.Attach(*window);
        window->Close();
        Strings states = w.StatesUntilSettled(*window);
        EXPECT_EQ(log.events, c.events);
        EXPECT_EQ(states, c.states);
        CanvasGroup::State g = WindowWorld::Group(*window);
        EXPECT_EQ(g.alpha, c.group.alpha);
        EXPECT_EQ(g.interactable, c.group.interactable);
        EXPECT_EQ(g.blocksRaycasts, c.group.blocksRaycasts);
    }
}

// Follows the parameters of the controller that Furnish builds: the triggers move it between
// Hidden and Shown, and Speed tells an instant change (10000) from a plain one (1).
TEST(WindowMethods, AnimatorMethodFiresTheTriggersAndSetsTheSpeed) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::Animator);
    Furnish(*window, Method::Animator);
    w.ui.world.Step();
    auto* animator = window->Object().GetComponent<Animator>();
    EXPECT_EQ(animator->GetFloat("Speed"), 10000) << "the start-up close is instant";
    window->Open();
    // The call itself just sets parameters; the animator has to be stepped before its state can
    // follow them.
    w.ui.world.Step(2);
    EXPECT_TRUE(animator->IsInState("Shown"));
    EXPECT_EQ(animator->GetFloat("Speed"), 1);
    window->Close();
    w.ui.world.Step(2);
    EXPECT_TRUE(animator->IsInState("Hidden"));
    // Already closed: a plain close fires nothing; an instant one always does.
    window->Close();
    w.ui.world.Step(2);
    EXPECT_TRUE(animator->IsInState("Hidden"));
}

// The log is attached before the first frame here, because the start-up close is itself what is
// tested. All three events carry Opened, since the state changes after the last of them, as in an
// instant close. No fade runs, although the method is Slowly.
TEST(WindowStart, CloseOnAwakeWithAFadeStartsInvisibleAndRaisesTheCloseEventsOnce) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::Slowly);
    QmTest::WindowLog log;
    log.Attach(*window);
    EXPECT_EQ(window->CurrentWindowState, States::Opened) << "until it starts";
    w.ui.world.Step();
    EXPECT_EQ(log.events, (Strings{"Switch(false):Opened", "Close:Opened", "EndClose:Opened"}));
    // Ten more frames are longer than a fade of about 8, so a fade left running by the start-up
    // would show up as a further end event.
    w.ui.world.Step(10);
    EXPECT_EQ(log.events.size(), 3u);
    CanvasGroup::State g = WindowWorld::Group(*window);
    EXPECT_EQ(g.alpha, 0);
    EXPECT_FALSE(g.interactable);
    EXPECT_FALSE(g.blocksRaycasts);
}

// Start-up closes this window, so an Open that ran ahead of it would be undone on the first frame.
// The expected order shows the start-up close completing inside the early call, with its three
// events first, and the opening following from Closed.
TEST(WindowStart, OpenAskedBeforeTheFirstFrameStartsTheWindowFirstAndEndsOpen) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::Slowly);
    QmTest::WindowLog log;
    log.Attach(*window);
    window->Open();  // same frame it was made
    w.StatesUntilSettled(*window, 60);
    EXPECT_EQ(window->CurrentWindowState, States::Opened);
    EXPECT_EQ(log.events, (Strings{"Switch(false):Opened", "Close:Opened", "EndClose:Opened", "Switch(true):Closed",
                                   "Open:Closed", "EndOpen:Opened"}));
}

// Each case starts a transition, lets it run for three frames, and then asks for the opposite. The
// interrupted one must not reach its end: its end event would report a state the window is no
// longer heading for.
TEST(WindowTransitions, InterruptedTransitionsEndInTheLastAskedState) {
    struct Case {
        Method method;
        // Picks the start state as well as the order of calls: true starts closed, opens and then
        // closes; false starts open, closes and then opens.
        bool openThenClose;
        States final;
        float alpha;
        Strings ends;  // end events raised after the second call
    };
    const std::vector<Case> cases = {
        {Method::Slowly, true, States::Closed, 0, {"EndClose:Closed"}},
        {Method::Slowly, false, States::Opened, 1, {"EndOpen:Opened"}},
        {Method::SideAppearCurve, true, States::Closed, 0, {"EndClose:Closed"}},
        {Method::SideAppearCurve, false, States::Opened, 1, {"EndOpen:Opened"}},
        {Method::SideAppearConstant, true, States::Closed, 0, {"EndClose:Closed"}},
        {Method::ScaledPopUp, true, States::Closed, 0, {"EndClose:Closed"}},
        {Method::ScaledPopUp, false, States::Opened, 1, {"EndOpen:Opened"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.method)) + (c.openThenClose ? " close during open" : " open during close"));
        WindowWorld w;
        Window* window = w.MakeWindow("Window", c.method, c.openThenClose ? Awake::Close : Awake::Open);
        Furnish(*window, c.method);
        w.ui.world.Step();
        if (c.openThenClose) window->Open();
        else window->Close();
        // Three frames land inside the transition: a Slowly fade, for example, takes about 8.
        w.ui.world.Step(3);
        // Attached between the two calls, so the first call's Switch and Open or Close events are
        // left out and an end event seen here was raised after the second call.
        QmTest::WindowLog log;
        log.Attach(*window);
        if (c.openThenClose) window->Close();
        else window->Open();
        w.StatesUntilSettled(*window);
        EXPECT_EQ(window->CurrentWindowState, c.final);
        EXPECT_EQ(WindowWorld::Group(*window).alpha, c.alpha);
        Strings ends;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test: it keeps EndOpen and EndClose with their states and drops Switch, Open and
        // Close.
        for (auto& e : log.events)
            if (e.rfind("End", 0) == 0) ends.push_back(e);
        EXPECT_EQ(ends, c.ends) << "no stale end event of the interrupted transition";
        // The panel must arrive exactly at one of its two ends, 100 or its mirror -100, even
        // though the second movement began somewhere between them.
        if (c.method == Method::SideAppearCurve || c.method == Method::SideAppearConstant) {
            float x = window->SideAppear_Left->GetRectTransform()->anchoredPosition.x;
            EXPECT_FLOAT_EQ(x, c.final == States::Opened ? 100 : -100);
        }
    }
}

// An instant call in the middle of a fade has to cancel the fade as well as set the end values;
// otherwise the next frame of the fade would write its own alpha over them.
TEST(WindowTransitions, InstantMethodsStopARunningTransition) {
    for (bool open : {true, false}) {
        WindowWorld w;
        Window* window = w.MakeWindow("Window", Method::Slowly, open ? Awake::Close : Awake::Open);
        w.ui.world.Step();
        if (open) window->Open();
        else window->Close();
        w.ui.world.Step(2);
        if (open) window->Close_Instantly();
        else window->Open_Instantly();
        // Keeps stepping after the instant call, so that a fade still running would have time to
        // spoil the result checked below.
        w.StatesUntilSettled(*window, 60);
        EXPECT_EQ(window->CurrentWindowState, open ? States::Closed : States::Opened);
        EXPECT_EQ(WindowWorld::Group(*window).alpha, open ? 0 : 1);
    }
}

// Stops the clock in the middle of a transition, checks that nothing has moved after many frames,
// then starts it again and checks that the transition still completes.
TEST(WindowTransitions, TimeScaleZeroFreezesEveryTransition) {
    for (Method method : {Method::Slowly, Method::SideAppearCurve, Method::SideAppearConstant, Method::ScaledPopUp}) {
        for (bool opening : {true, false}) {
            SCOPED_TRACE(std::string(EnumName(method)) + (opening ? " opening" : " closing"));
            WindowWorld w;
            Window* window = w.MakeWindow("Window", method, opening ? Awake::Close : Awake::Open);
            Furnish(*window, method);
            w.ui.world.Step();
            if (opening) window->Open();
            else window->Close();
            w.ui.world.Step(3);
            Time::SetTimeScale(0);
            // A closing ScaledPopUp already reads Closed at this point, so for it the frozen state
            // says little and the panel's scale is the telling value.
            States frozen = window->CurrentWindowState;
            float alpha = WindowWorld::Group(*window).alpha;
            // The panel fields are set by Furnish for their own methods, so the others take a
            // placeholder here and skip the matching check below.
            Vec3 scale = window->PopUpScale_ScaledPanel ? window->PopUpScale_ScaledPanel->GetTransform().LocalScale() : Vec3{};
            float left = window->SideAppear_Left ? window->SideAppear_Left->GetRectTransform()->anchoredPosition.x : 0;
            // 300 frames is well beyond the 120 allowed for finishing once time runs again, so a
            // transition that ignored the time scale would be over by now.
            w.ui.world.Step(300);
            EXPECT_EQ(window->CurrentWindowState, frozen);
            EXPECT_EQ(WindowWorld::Group(*window).alpha, alpha);
            if (window->PopUpScale_ScaledPanel) EXPECT_EQ(window->PopUpScale_ScaledPanel->GetTransform().LocalScale(), scale);
            if (window->SideAppear_Left) EXPECT_EQ(window->SideAppear_Left->GetRectTransform()->anchoredPosition.x, left);
            // Needed for the transition to finish, and because the scale is global: left at 0, it
            // would also freeze the windows of the next round.
            Time::SetTimeScale(1);
            w.StatesUntilSettled(*window, 120);
            EXPECT_EQ(window->CurrentWindowState, opening ? States::Opened : States::Closed);
        }
    }
}

// Records alpha after each frame of an opening fade, starting with the value right after the call,
// which must still be 0.
TEST(WindowTransitions, SlowFadeLastsOneOverShowingSpeedAlongItsCurve) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::Slowly);
    w.ui.world.Step();
    window->Open();
    std::vector<float> alphas{WindowWorld::Group(*window).alpha};
    int frames = 0;
    // The frame limit ends the loop if the window never reaches Opened; the frame count check then
    // fails instead of the test hanging.
    while (window->CurrentWindowState != States::Opened && frames < 100) {
        w.ui.world.Step();
        alphas.push_back(WindowWorld::Group(*window).alpha);
        ++frames;
    }
    EXPECT_EQ(alphas.front(), 0);
    // 0.125 s times 60 is 7.5 frames, so the fade ends on a whole frame next to that; the
    // tolerance accepts 7 to 9.
    EXPECT_NEAR(frames, 8, 1) << "0.125 s at 60 frames per second";
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_EQ(alphas.back(), 1);
}

// Left travels 200 units, from -100 to 100. The peak of 140 is 40 units past its rest, and the
// panel must still finish exactly on 100.
TEST(WindowSideAppear, ConstantBounceOvershootsByTwiceTheBounceValueAndSettles) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::SideAppearConstant);
    Furnish(*window, Method::SideAppearConstant);
    w.ui.world.Step();
    window->Open();
    // Starts far below any position the panel can take, so the first frame replaces it.
    float peak = -1e9f;
    for (int i = 0; i < 60; ++i) {
        w.ui.world.Step();
        peak = std::max(peak, window->SideAppear_Left->GetRectTransform()->anchoredPosition.x);
    }
    // The position is sampled once a frame and the top of the curve may fall between two frames,
    // so the measured peak may be slightly off 140.
    EXPECT_NEAR(peak, 140, 1.5f);
    EXPECT_FLOAT_EQ(window->SideAppear_Left->GetRectTransform()->anchoredPosition.x, 100);
    EXPECT_FLOAT_EQ(window->SideAppear_Up->GetRectTransform()->anchoredPosition.y, 300);
    // The curve gives the share of the way from hidden to rest. For a panel resting at 100, 1.2 at
    // time 0.6 means -100 + 1.2 * 200 = 140, the peak measured above.
    AnimationCurve bounce = window->GetSideAppearBounceCurve(100);
    EXPECT_NEAR(bounce.Evaluate(0.6f), 1.2f, 1e-6f);
    EXPECT_EQ(window->GetSideAppearBounceCurve(0).Evaluate(0.6f), 1.0f) << "a panel on its anchor line gets no overshoot";
}

// Goes through a full close and reopen, since the rest positions and the background alpha have to
// survive being hidden.
TEST(WindowSideAppear, PanelsHideAtTheMirrorOfTheirRestAndBackgroundsFade) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::SideAppearCurve, Awake::Open);
    Furnish(*window, Method::SideAppearCurve);
    w.ui.world.Step();
    // The window notes each background's alpha at start, while it is still at rest. Reopening
    // depends on this copy: after the close the image's own alpha is 0 and can no longer tell that
    // it should return to 0.6.
    EXPECT_EQ(window->SideAppear_Backgrounds_alphas, std::vector<float>{0.6f});
    window->Close();
    w.StatesUntilSettled(*window, 60);
    EXPECT_FLOAT_EQ(window->SideAppear_Left->GetRectTransform()->anchoredPosition.x, -100);
    EXPECT_FLOAT_EQ(window->SideAppear_Up->GetRectTransform()->anchoredPosition.y, -300);
    EXPECT_EQ(window->SideAppear_Backgrounds[0]->color.a, 0);
    window->Open();
    w.StatesUntilSettled(*window, 60);
    EXPECT_FLOAT_EQ(window->SideAppear_Left->GetRectTransform()->anchoredPosition.x, 100);
    EXPECT_FLOAT_EQ(window->SideAppear_Backgrounds[0]->color.a, 0.6f);
}

// Calls Open again three frames into an opening. The side method drops the call without raising
// anything; the pop-up raises Switch and Open again, now carrying Opening because the first call
// already set that state. EndOpen is missing from the expected list because no frame runs after
// the second call.
TEST(WindowGuards, SideAppearIgnoresASecondOpenWhilePopUpReplays) {
    for (Method method : {Method::SideAppearCurve, Method::ScaledPopUp}) {
        SCOPED_TRACE(EnumName(method));
        WindowWorld w;
        Window* window = w.MakeWindow("Window", method);
        Furnish(*window, method);
        w.ui.world.Step();
        window->Open();
        w.ui.world.Step(3);
        QmTest::WindowLog log;
        log.Attach(*window);
        window->Open();
        if (method == Method::SideAppearCurve) EXPECT_TRUE(log.events.empty());
        else EXPECT_EQ(log.events, (Strings{"Switch(true):Opening", "Open:Opening"}));
    }
}

// Switch goes by the state, and a pop-up reads Closed while its panel is still shrinking, so
// Switch here means open. The panel must come back to full scale from wherever the interrupted
// animation left it.
TEST(WindowGuards, SwitchOnAClosingPopUpOpensItAgain) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::ScaledPopUp, Awake::Open);
    Furnish(*window, Method::ScaledPopUp);
    w.ui.world.Step();
    window->Close();
    w.ui.world.Step(3);
    EXPECT_EQ(window->CurrentWindowState, States::Closed) << "closed from the start of its animation";
    window->Switch();
    w.StatesUntilSettled(*window, 60);
    EXPECT_EQ(window->CurrentWindowState, States::Opened);
    EXPECT_EQ(window->PopUpScale_ScaledPanel->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
}

// A and B are flagged, C is not. C starts open, so its plain Open below repeats a state it already
// has, and that call must still close the other two.
TEST(WindowOthers, CloseOnAnyWindowOpenClosesExactlyTheOtherFlaggedWindows) {
    WindowWorld w;
    Window* a = w.MakeWindow("A", Method::Instantly, Awake::Open);
    Window* b = w.MakeWindow("B", Method::Instantly, Awake::Open);
    Window* c = w.MakeWindow("C", Method::Instantly, Awake::Open);
    a->CloseOnAnyWindowOpen = true;
    b->CloseOnAnyWindowOpen = true;
    w.ui.world.Step();
    c->Open_Instantly();  // the instant form does not announce itself
    EXPECT_EQ(a->CurrentWindowState, States::Opened);
    EXPECT_EQ(b->CurrentWindowState, States::Opened);
    c->Open();
    EXPECT_EQ(a->CurrentWindowState, States::Closed);
    EXPECT_EQ(b->CurrentWindowState, States::Closed);
    EXPECT_EQ(c->CurrentWindowState, States::Opened);
    a->Open();
    EXPECT_EQ(a->CurrentWindowState, States::Opened) << "its own open does not close it";
    EXPECT_EQ(b->CurrentWindowState, States::Closed);
    EXPECT_EQ(c->CurrentWindowState, States::Opened) << "not flagged";
    // From here B is out of the group of listeners, and the next announcement still has to reach
    // A, which was reopened above.
    b->Object().SetActive(false);  // a disabled window does not listen
    b->Open_Instantly();
    c->Open();
    EXPECT_EQ(a->CurrentWindowState, States::Closed);
}

// Uses the slow fade so that Opening and Closing last long enough to be seen between taps.
TEST(WindowOthers, OutsideTapClosesAnOpenedWindowOnly) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::Slowly);
    window->CloseOnOutsideClick = true;
    w.ui.world.Step();
    window->Open();
    w.ui.world.Step();
    // Tapping outside counts once the window is Opened. During the opening it is ignored, and the
    // opening goes on undisturbed.
    w.ui.Tap({50, 50});  // outside while still opening
    EXPECT_EQ(window->CurrentWindowState, States::Opening);
    w.StatesUntilSettled(*window, 30);
    w.ui.Tap({540, 960});  // inside
    EXPECT_EQ(window->CurrentWindowState, States::Opened);
    w.ui.Tap({50, 50});
    // Closing rather than Closed shows that the outside tap uses the window's own method with its
    // fade, not an instant close.
    EXPECT_EQ(window->CurrentWindowState, States::Closing);
}

// The opener lies outside the window, and Instantly makes the window Opened within the click
// itself. Without a guard the same click would then count as an outside tap on an open window and
// close it at once.
TEST(WindowOthers, TheClickThatOpensAWindowIsNotATapOutsideIt) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::Instantly);
    window->CloseOnOutsideClick = true;
    auto* opener = QmTest::UiWorld::MakeImage("Opener", &w.canvas->Object(), {0, -900}, {200, 100});
    // Assigned before the first frame, because the window connects its buttons when it starts.
    window->OpenButton = opener->Object().AddComponent<Button>();
    w.ui.world.Step();
    Vec2 point = EventSystem::ScreenCenterOf(opener->Object());
    w.ui.Tap(point);
    EXPECT_EQ(window->CurrentWindowState, States::Opened);
    w.ui.Tap({50, 50});
    EXPECT_EQ(window->CurrentWindowState, States::Closed) << "a later tap outside closes it";
}

TEST(WindowOthers, ButtonsAreWiredAtStart) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::Instantly);
    // Size and place do not matter for these buttons: they are pressed directly through Press,
    // with no tap that would have to hit them.
    auto makeButton = [&](const char* name) { return QmTest::UiWorld::MakeRect(name, &w.canvas->Object(), {0, 0}, {1, 1})->AddComponent<Button>(); };
    window->OpenButton = makeButton("Open");
    window->CloseButton = makeButton("Close");
    window->SwitchButton = makeButton("Switch");
    w.ui.world.Step();
    window->OpenButton->Press();
    EXPECT_EQ(window->CurrentWindowState, States::Opened);
    window->CloseButton->Press();
    EXPECT_EQ(window->CurrentWindowState, States::Closed);
    // Switch is pressed twice to see both directions: from Closed it opens, from Opened it closes.
    window->SwitchButton->Press();
    EXPECT_EQ(window->CurrentWindowState, States::Opened);
    window->SwitchButton->Press();
    EXPECT_EQ(window->CurrentWindowState, States::Closed);
}

// A window of this kind switches its whole object off when closed. Furnish is not called, so the
// side and pop-up methods run here without the panels it would add.
TEST(WindowOthers, DisengageableWindowIsInactiveWhileClosed) {
    for (Method method : {Method::Instantly, Method::Slowly, Method::SideAppearCurve, Method::ScaledPopUp}) {
        SCOPED_TRACE(EnumName(method));
        WindowWorld w;
        Window* window = w.MakeWindow("Window", method);
        window->Disengageable = true;
        w.ui.world.Step();
        EXPECT_FALSE(window->Object().ActiveSelf());
        window->Open();
        // Checked right after the call with no frame between: Open has to activate the object
        // first, as an inactive one could not run its opening.
        EXPECT_TRUE(window->Object().ActiveSelf());
        w.StatesUntilSettled(*window, 90);
        EXPECT_EQ(window->CurrentWindowState, States::Opened);
        window->Close();
        // An animated close must keep the object active until the animation ends, or it would
        // vanish at once. An instant close has nothing to wait for, so it may already be inactive
        // when the call returns.
        EXPECT_TRUE(window->Object().ActiveSelf() || method == Method::Instantly);
        w.StatesUntilSettled(*window, 90);
        EXPECT_FALSE(window->Object().ActiveSelf());
    }
}

// The canvas and the raycaster are switched by two separate flags. Both components are off after
// the start-up close and back on after Open.
TEST(WindowOthers, CanvasAndRaycasterSwitches) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::Instantly);
    window->disableCanvasOnClose = true;
    window->_canvas = window->Object().AddComponent<Canvas>();
    window->_graphicRaycaster = window->Object().AddComponent<GraphicRaycaster>();
    w.ui.world.Step();
    EXPECT_FALSE(window->_canvas->Enabled());
    EXPECT_FALSE(window->_graphicRaycaster->Enabled());
    window->Open();
    EXPECT_TRUE(window->_canvas->Enabled());
    EXPECT_TRUE(window->_graphicRaycaster->Enabled());
    // With this flag off, the next close must disable the canvas alone, which shows that the two
    // flags work independently.
    window->disableRaycastOnClose = false;
    window->Close();
    EXPECT_FALSE(window->_canvas->Enabled());
    EXPECT_TRUE(window->_graphicRaycaster->Enabled()) << "left alone when not asked to switch it";
}

// The null backend records what would have been played, so silence is an empty history and a sound
// is an entry with its clip, volume and one-shot mark.
TEST(WindowSounds, SilentForASecondAfterASceneLoadThenPlayTheirFields) {
    WindowWorld w;
    NullAudioBackend& mixer = Audio::UseNullBackend();
    Window* window = w.MakeWindow("Window", Method::Instantly);
    window->UseAudio = true;
    window->AudioOnOpen.Clip = {AudioClip::Make("open", 0.2f)};
    window->AudioOnClose.Clip = {AudioClip::Make("close", 0.2f)};
    window->AudioOnOpen.LocalVolume = 0.5f;
    w.ui.world.Step();
    window->Open();
    window->Close();
    EXPECT_EQ(mixer.History().size(), 0u) << "the start-up close and the first second are silent";
    // Moves past the silent first second. The same two calls as above now add one entry each, in
    // call order.
    w.ui.world.StepSeconds(1.1);
    window->Open();
    window->Close();
    ASSERT_EQ(mixer.History().size(), 2u);
    EXPECT_EQ(mixer.History()[0].clip, "open");
    EXPECT_FLOAT_EQ(mixer.History()[0].volume, 0.5f);
    EXPECT_TRUE(mixer.History()[0].oneShot);
    EXPECT_EQ(mixer.History()[1].clip, "close");
    // Turning the sounds off takes effect on the next call: the history stays at two entries.
    window->UseAudio = false;
    window->Open();
    EXPECT_EQ(mixer.History().size(), 2u);
    // The backend is global, so the recording one is removed before other tests run.
    Audio::SetBackend(nullptr);
}

// Panels are matched by child name. Left and Up exist, there is no child called Down or Right, and
// no frame is needed because the search runs directly on the call.
TEST(WindowTooling, FindSidePanelsTakesTheNamedChildren) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::SideAppearCurve);
    QmTest::UiWorld::MakeRect("Left", &window->Object(), {}, {1, 1});
    QmTest::UiWorld::MakeRect("Up", &window->Object(), {}, {1, 1});
    SceneObject* keep = QmTest::UiWorld::MakeRect("Kept", &window->Object(), {}, {1, 1});
    // Points at a child with a different name, so a search that cleared what it could not find
    // would lose it.
    window->SideAppear_Down = keep;
    window->FindSidePanels();
    EXPECT_EQ(window->SideAppear_Left->Name(), "Left");
    EXPECT_EQ(window->SideAppear_Up->Name(), "Up");
    EXPECT_EQ(window->SideAppear_Down.Get(), keep) << "a missing child leaves its field as it was";
    EXPECT_FALSE(window->SideAppear_Right);
}

// ---- WindowBehaviour and WindowSingleton ----

struct ProbeScreen : VeskPack::UI::WindowBehaviour {
    // The callbacks in the order they arrived; the test clears the list between steps so each
    // check covers one action.
    Strings calls;
    void OnOpen() override { calls.push_back("OnOpen"); }
    void OnOpened() override { calls.push_back("OnOpened"); }
    void OnClose() override { calls.push_back("OnClose"); }
    void OnClosed() override { calls.push_back("OnClosed"); }
    void OnSwitch(bool s) override { calls.push_back(s ? "OnSwitch(true)" : "OnSwitch(false)"); }
};

// The screen sits on the window's own object and finds it there. Events reach it while it is
// enabled, whereas the calls it forwards work in either case.
TEST(WindowBehaviour, ReceivesItsWindowsEventsWhileEnabledAndForwardsCalls) {
    WindowWorld w;
    Window* window = w.MakeWindow("Window", Method::Slowly);
    auto* screen = window->Object().AddComponent<ProbeScreen>();
    EXPECT_EQ(screen->Window(), window);
    w.ui.world.Step();
    // The start-up close is already received, so the screen has to be subscribed before the window
    // starts.
    EXPECT_EQ(screen->calls, (Strings{"OnSwitch(false)", "OnClose", "OnClosed"}));
    screen->calls.clear();
    screen->Open();
    w.StatesUntilSettled(*window, 30);
    EXPECT_EQ(screen->calls, (Strings{"OnSwitch(true)", "OnOpen", "OnOpened"}));
    screen->calls.clear();
    screen->SetEnabled(false);
    // The window is open, so this closes it: the disabled screen still passes the call on but
    // hears none of the resulting events.
    screen->Switch();
    w.StatesUntilSettled(*window, 30);
    EXPECT_TRUE(screen->calls.empty()) << "unsubscribed while disabled";
    EXPECT_EQ(window->CurrentWindowState, States::Closed);
    screen->SetEnabled(true);
    // The form with an argument asks for a given state instead of the opposite one. No frame runs
    // between the calls that follow, so each one interrupts the transition started by the one
    // before.
    screen->Switch(true);
    EXPECT_EQ(window->CurrentWindowState, States::Opening);
    screen->Close();
    EXPECT_EQ(window->CurrentWindowState, States::Closing);
    screen->Switch();
    EXPECT_EQ(window->CurrentWindowState, States::Opening) << "closing counts as closed";
}

// Passes its own type to the base, so that Instance looks for this screen type.
struct OnlyScreen : VeskPack::WindowSingleton<OnlyScreen> {
    QM_TYPE(OnlyScreen)
};

// With no screen present the lookup gives null rather than creating one. The screen is added while
// its object is inactive, so it has to be found without having started, and activating the object
// must not change the answer.
TEST(WindowSingleton, FindsTheScreenInactiveOnesIncludedAndNothingWhenThereIsNone) {
    WindowWorld w;
    EXPECT_EQ(OnlyScreen::Instance(), nullptr);
    Window* window = w.MakeWindow("Only", Method::Instantly);
    window->Object().SetActive(false);
    auto* screen = window->Object().AddComponent<OnlyScreen>();
    EXPECT_EQ(OnlyScreen::Instance(), screen);
    window->Object().SetActive(true);
    EXPECT_EQ(OnlyScreen::Instance(), screen);
}

// B closes instantly and is disengageable, so its object is inactive when the dump is made; A is
// one frame into its fade and must read Opening. The entries are expected in the order the windows
// were made.
TEST(WindowsDump, ListsEveryWindowWithItsPathAndStateName) {
    WindowWorld w;
    Window* a = w.MakeWindow("A", Method::Slowly);
    Window* b = w.MakeWindow("B", Method::Instantly, Awake::Open);
    b->Disengageable = true;
    w.ui.world.Step();
    b->Close();
    a->Open();
    w.ui.world.Step();
    StateDump::Value dump = StateDump::Produce("windows", nullptr);
    ASSERT_TRUE(dump.is_array());
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[0]["path"], "Canvas/A");
    EXPECT_EQ(dump[0]["state"], "Opening");
    EXPECT_EQ(dump[0]["method"], "Slowly");
    EXPECT_EQ(dump[1]["path"], "Canvas/B");
    EXPECT_EQ(dump[1]["state"], "Closed") << "inactive windows are listed too";
}

// An entry without a window keeps its line and reads none, so the other lines stay in place. Lines
// are joined by a line break, with none after the last.
TEST(WindowStatesText, ShowsOneLinePerWindow) {
    WindowWorld w;
    Window* a = w.MakeWindow("A", Method::Instantly);
    auto* label = QmTest::UiWorld::MakeRect("Label", &w.canvas->Object(), {0, 0}, {10, 10})->AddComponent<Text>();
    auto* states = label->Object().AddComponent<VeskPack::UI::WindowStatesText>();
    states->Text = label;
    states->Windows = {{"First", a}, {"Missing", nullptr}};
    w.ui.world.Step();
    EXPECT_EQ(label->text, "First: Closed\nMissing: none");
    a->Open();
    // The label is refreshed as frames run, so the new state appears in the text after this step.
    w.ui.world.Step();
    EXPECT_EQ(label->text, "First: Opened\nMissing: none");
}

}  // namespace

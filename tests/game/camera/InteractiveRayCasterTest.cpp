// Taps into clicks: the dead zone, blocking hits on the canvas and in the scene, the miss
// effect, and an opened room routing taps through the canvas camera.
#include <gtest/gtest.h>

#include "CameraWorld.h"
#include "game/camera/CanvasCameraRig.h"
#include "game/camera/InteractiveRayCaster.h"
#include "game/core/GamePorts.h"
#include "game/episodes/UiHiddenObject.h"
#include "game/fixtures/FlowWorld.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"

namespace {
using Platform::SceneObject;
using Platform::Vec2;
using Platform::Vec3;
using States = Quillmere::HiddenObjectStates;

// Fixture for a scene camera, a canvas camera and a canvas sharing one 540 x 960 screen, so a tap
// can meet objects on either side. Taps enter as injected pointer events and take effect only when
// the world steps.
class RayCasterTest : public ::testing::Test {
protected:
    RayCasterTest() {
        Platform::Canvas::SetScreenSize(Platform::Screen::Size());
        input.AddSource(&injected);
        auto* rigObject = SceneObject::Create("Canvas Camera");
        rigObject->SetTag("UICamera");
        rigObject->AddComponent<Platform::Camera>();
        rig = rigObject->AddComponent<Quillmere::CanvasCameraRig>();
        w.main->CanvasCamera = rig->RigCamera();

        // The template scale of 0.5 and the caster's Scale of 0.2 are two of the three factors in
        // the size of a miss effect; the zoom test multiplies them by the camera size.
        missTemplate.name = "Miss";
        missTemplate.root = {{"name", "Miss"}, {"scale", {0.5, 0.5, 1}}};
        caster = SceneObject::Create("Ray Caster")->AddComponent<Quillmere::InteractiveRayCaster>();
        caster->ObjectOnClick = &missTemplate;
        caster->Scale = 0.2f;

        auto* canvasObject = SceneObject::Create("Canvas");
        auto* canvas = canvasObject->AddComponent<Platform::Canvas>();
        canvas->scaleMode = Platform::Canvas::ScaleMode::ConstantPixelSize;
        canvas->ApplyScreenSize(Platform::Screen::Size());
        canvasObject->AddComponent<Platform::GraphicRaycaster>();
        canvasRoot = canvasObject;
        w.LoadLevel();
    }
    ~RayCasterTest() override {
        // `injected` is destroyed before `input`, so it has to be unregistered here or the input
        // would keep the address of a dead source. The reset below drops the fake screens some
        // tests install, which are static and would reach the next test.
        input.RemoveSource(&injected);
        Quillmere::GamePorts::Reset();
    }

    // Projects through the scene camera as it stands now, so a point must be taken after any zoom
    // or move, not before.
    Vec2 ScreenOf(Vec2 world) const { return w.camera->WorldToScreenPoint({world, 0}).XY(); }
    // The step between press and release puts them in separate frames. No move event is sent: the
    // release position alone carries the distance that is compared with the dead zone.
    void Tap(Vec2 down, Vec2 up) {
        injected.PointerDown(down);
        w.world().Step();
        injected.PointerUp(up);
        w.world().Step();
    }
    void Tap(Vec2 at) { Tap(at, at); }
    States StateOf(const char* name) { return w.Object(name)->CurrentState(); }
    // Miss effects end up in one of two places: as scene roots under the scene camera, or as
    // children of the rig while a room is open. Roots are matched by name prefix, but each child
    // of the rig counts whatever its name, so tests must not parent anything else there.
    std::vector<SceneObject*> Misses() {
        std::vector<SceneObject*> out;
        for (Platform::Scene* s : w.world().engine().LoadedScenes())
            for (size_t i = 0; i < s->RootCount(); ++i)
                if (s->Root(i)->Name().rfind("Miss", 0) == 0) out.push_back(s->Root(i));
        for (size_t i = 0; i < rig->Object().ChildCount(); ++i) out.push_back(rig->Object().Child(i));
        return out;
    }
    // A UI rectangle centred at a top-left screen point (the canvas is 1:1 pixels).
    SceneObject* Panel(const char* name, SceneObject* parent, Vec2 screen, Vec2 size) {
        SceneObject* o = SceneObject::Create(name, parent);
        Platform::RectTransform& rt = o->AddRectTransform();
        rt.sizeDelta = size;
        Vec2 canvas = Platform::Canvas::ScreenToCanvas(screen);
        Vec2 parentCentre = parent->GetRectTransform() ? parent->GetRectTransform()->WorldRect().Center()
                                                       : Vec2{270, 480};
        // anchoredPosition is an offset from the parent's centre, hence the subtraction. The
        // picture at x 200 in a room centred at x 270 gets -70. A parent without a RectTransform
        // is taken to be centred on the screen, at (270, 480).
        rt.anchoredPosition = canvas - parentCentre;
        return o;
    }

    // Declared first, so the world is built before the input, event system and template below and
    // outlives them.
    QmTest::CameraWorld w;
    Platform::Input input;
    Platform::InjectedInput injected;
    Platform::EventSystem events;
    Platform::Template missTemplate;
    Quillmere::CanvasCameraRig* rig = nullptr;
    Quillmere::InteractiveRayCaster* caster = nullptr;
    SceneObject* canvasRoot = nullptr;
};

TEST_F(RayCasterTest, ATapWithinTheDeadZoneClicksTheObjectUnderIt) {
    Vec2 apple = ScreenOf({-2, 0});
    // Size 5 shows 10 units over 960 pixels, or 96 pixels a unit, so x = -2 lands at 270 - 192 =
    // 78.
    ASSERT_NEAR(apple.x, 78, 1e-3);
    struct Case {
        const char* object;
        Vec2 move;
        float deadZone;
        bool clicked;
    } cases[] = {
        {"Apple1", {0, 0}, 1, true},
        {"Apple2", {1, 0}, 1, true},     // exactly the dead zone: still a tap
        {"Pear1", {1, 0.5f}, 1, false},  // just beyond: a drag
        {"Pear1", {6, 8}, 10, true},     // 10 pixels under a wider dead zone
    };
    // A click takes its object out of Available for good here, so each clicking case needs a fresh
    // one. Pear1 can appear twice only because its drag case comes first and leaves it untouched.
    for (const Case& c : cases) {
        caster->DeadZone = c.deadZone;
        Platform::Vec3 p = w.Object(c.object)->GetTransform().Position();
        Vec2 at = ScreenOf(p.XY());
        Tap(at, at + c.move);
        EXPECT_EQ(StateOf(c.object) != States::Available, c.clicked) << c.object << " moved " << c.move.x;
    }
}

TEST_F(RayCasterTest, ATapOnEmptySpacePlaysTheMissEffectScaledByTheZoom) {
    // The zoom comes before ScreenOf, since the same screen point means another world point at
    // another size. It also gives the last factor of the effect's scale: 0.5 x 0.2 x 4 = 0.4.
    w.main->SetZoom(4);
    w.world().Step();
    Vec2 empty = ScreenOf({-4, -4});
    Tap(empty);
    auto misses = Misses();
    ASSERT_EQ(misses.size(), 1u);
    Vec3 p = misses[0]->GetTransform().Position();
    EXPECT_NEAR(p.x, -4, 1e-3);
    EXPECT_NEAR(p.y, -4, 1e-3);
    EXPECT_FLOAT_EQ(p.z, -8);
    EXPECT_NEAR(misses[0]->GetTransform().LocalScale().x, 0.5f * 0.2f * 4, 1e-5);  // template x Scale x size
    for (const char* o : {"Apple1", "Apple2", "Pear1"}) EXPECT_EQ(StateOf(o), States::Available);
}

TEST_F(RayCasterTest, AMissPlaysTheErrorSoundAndAClickDoesNot) {
    Platform::NullAudioBackend& mixer = Platform::Audio::UseNullBackend();
    caster->AudioOnErrorClick.Clip = {Platform::AudioClip::Make("miss", 0.2f)};
    // Counts by clip name, so other sounds a click may play do not disturb the result.
    auto played = [&] {
        int n = 0;
        for (auto& p : mixer.History()) n += p.clip == "miss";
        return n;
    };
    Tap(ScreenOf({-2, 0}));  // the apple: a click, no error sound
    EXPECT_EQ(played(), 0);
    Tap(ScreenOf({-4, -4}));  // empty space
    EXPECT_EQ(played(), 1);
    // The backend is global; clearing it keeps the recording one out of later tests.
    Platform::Audio::SetBackend(nullptr);
}

TEST_F(RayCasterTest, AColliderWithoutInteractiveBlocksTheObjectBehindIt) {
    SceneObject* leaf = SceneObject::Create("Leaf");
    leaf->GetTransform().SetPosition({-2, 0, -1});  // nearer than the apple
    leaf->AddComponent<Platform::BoxCollider2D>()->size = {2, 2};
    Tap(ScreenOf({-2, 0}));
    EXPECT_EQ(StateOf("Apple1"), States::Available);
    EXPECT_EQ(Misses().size(), 1u);  // the blocked tap is a miss
    // Asks the caster for its verdict on the same point. Naming the leaf as blocker proves that
    // the tap missed because of it and not because nothing was hit.
    Quillmere::InteractiveRayCaster::TapTarget t = caster->WhatWouldTap(ScreenOf({-2, 0}));
    EXPECT_EQ(t.clicked, nullptr);
    EXPECT_EQ(t.blocker, leaf);
}

TEST_F(RayCasterTest, APressOnTheCanvasIsNotTrackedAtAll) {
    SceneObject* panel = Panel("Panel", canvasRoot, ScreenOf({-2, 0}), {200, 200});
    panel->AddComponent<Platform::Image>();
    Tap(ScreenOf({-2, 0}));
    EXPECT_EQ(StateOf("Apple1"), States::Available);
    EXPECT_TRUE(Misses().empty());  // not even the miss effect
    EXPECT_FALSE(caster->isDown);

    // The gesture surface of the camera lets taps through.
    caster->PassThrough = {panel};
    // Same point and same panel as the first tap, so only the PassThrough entry can explain the
    // different outcome.
    Tap(ScreenOf({-2, 0}));
    EXPECT_NE(StateOf("Apple1"), States::Available);
}

// The strip has no Image, so its collider alone must stop the press. Unlike the leaf in the scene,
// a blocker on the canvas also suppresses the miss effect.
TEST_F(RayCasterTest, AColliderOnTheCanvasBlocksAPress) {
    SceneObject* strip = Panel("Strip", canvasRoot, ScreenOf({2, 0}), {100, 100});
    strip->AddComponent<Platform::BoxCollider2D>()->size = {100, 100};
    Tap(ScreenOf({2, 0}));
    EXPECT_EQ(StateOf("Apple2"), States::Available);
    EXPECT_TRUE(Misses().empty());
}

// Taps both an object and empty space, because a locking screen must silence the click and the
// miss effect alike.
TEST_F(RayCasterTest, NothingHappensWhilePlayIsNotRunning) {
    auto screens = std::make_shared<QmTest::FakeScreens>();
    Quillmere::GamePorts::SetScreens(screens);
    screens->lockingOpen = true;
    Tap(ScreenOf({-2, 0}));
    Tap(ScreenOf({-4, -4}));
    EXPECT_EQ(StateOf("Apple1"), States::Available);
    EXPECT_TRUE(Misses().empty());
}

TEST_F(RayCasterTest, AnOpenedRoomRoutesTapsThroughTheCanvasCamera) {
    auto screens = std::make_shared<QmTest::FakeScreens>();
    Quillmere::GamePorts::SetScreens(screens);
    // A room view in the middle of the screen with one picture that has a collider.
    SceneObject* room = Panel("Room", canvasRoot, {270, 480}, {300, 300});
    room->AddComponent<Platform::Image>();  // its background takes input, inside the room
    SceneObject* picture = Panel("Picture", room, {200, 420}, {60, 60});
    auto* image = picture->AddComponent<Platform::Image>();
    auto* collider = picture->AddComponent<Platform::BoxCollider2D>();
    collider->size = {60, 60};
    auto* hidden = picture->AddComponent<Quillmere::UiHiddenObject>();
    hidden->Image = image;
    hidden->Collider = collider;
    // This object is built by hand and does not come with the level, so the test initialises it
    // itself, after its image and collider are set.
    hidden->Init();
    screens->room = room;
    // No step is needed: the camera choice follows the room at once, both here and when the room
    // is cleared at the end.
    EXPECT_EQ(caster->currentCamera(), rig->RigCamera());

    Tap({200, 420});
    EXPECT_EQ(hidden->CurrentState(), States::Collected);  // no panel here: collected at once

    // Inside the room but on no picture: the miss effect, under the canvas camera.
    Tap({400, 600});
    // The room spans x 120 to 420 and y 330 to 630, the picture x 170 to 230 and y 390 to 450, so
    // (400, 600) is inside the first and outside the second.
    auto misses = Misses();
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0]->Parent(), &rig->Object());
    EXPECT_NEAR(misses[0]->GetTransform().Position().x, 400, 1e-3);
    EXPECT_NEAR(misses[0]->GetTransform().Position().y, 960 - 600, 1e-3);

    // Outside the room's rectangle: ignored, even over a level object.
    Vec2 apple = ScreenOf({-2, 0});
    // Guards the premise of the next tap: the apple's x of 78 is 42 pixels left of the room's edge
    // at 120.
    ASSERT_FALSE(room->GetRectTransform()->WorldRect().Contains(Platform::Canvas::ScreenToCanvas(apple)));
    Tap(apple);
    EXPECT_EQ(StateOf("Apple1"), States::Available);
    // Still the one effect from the previous tap; a press outside the room adds none.
    EXPECT_EQ(Misses().size(), 1u);

    screens->room = nullptr;
    EXPECT_EQ(caster->currentCamera(), w.camera);
}

TEST_F(RayCasterTest, ThePrimaryPointerAloneMakesTaps) {
    // Two fingers down and up in place (a pinch that did not move) give no tap of the second.
    Vec2 apple = ScreenOf({-2, 0}), pear = ScreenOf({0, 2});
    // Pointer 1 goes down first and so becomes the primary one, although both presses fall in the
    // same frame.
    injected.PointerDown(apple, 1);
    injected.PointerDown(pear, 2);
    w.world().Step();
    // The second finger lifts first, while the primary is still down. Were it tracked, this
    // release in place would click the pear.
    injected.PointerUp(pear, 2);
    w.world().Step();
    EXPECT_EQ(StateOf("Pear1"), States::Available);
    injected.PointerUp(apple, 1);
    w.world().Step();
    EXPECT_NE(StateOf("Apple1"), States::Available);
}

}  // namespace

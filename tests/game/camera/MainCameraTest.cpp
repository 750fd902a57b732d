// The scene camera: size limits and the depth rule, the clamp of the usable view to the level,
// inertia, auto moves, and its reactions to the level flow.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraWorld.h"
#include "game/camera/CameraUiBound.h"
#include "game/core/EventsManager.h"
#include "game/ui/Swiper.h"
#include "platform/services/StateDump.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"

namespace {
using Platform::Vec2;
using Platform::Vec3;
using Quillmere::MainCamera;

class MainCameraTest : public ::testing::Test {
protected:
    QmTest::CameraWorld w;
    MainCamera& cam() { return *w.main; }
};

TEST_F(MainCameraTest, SetZoomHoldsTheLimits) {
    struct Case {
        float value, size;
    } cases[] = {
        {0, MainCamera::AbsoluteMinZoom + 1e-7f},  // at or below MinZoom: just above it
        {-3, MainCamera::AbsoluteMinZoom + 1e-7f},
        {30000, 20.8113f},                          // the 25000 cap, then MaxZoom
        {21, 20.8113f},
        {7.5f, 7.5f},
    };
    for (const Case& c : cases) {
        cam().SetZoom(c.value);
        EXPECT_FLOAT_EQ(cam().Size(), c.size) << c.value;
    }
}

TEST_F(MainCameraTest, DepthFollowsTheZoom) {
    cam().MinZoom = 2;
    cam().MaxZoom = 12;
    cam().SetZoom(12);
    EXPECT_FLOAT_EQ(w.Position().z, 100);  // fully out: MaxZpos
    cam().SetZoom(2);
    EXPECT_NEAR(w.Position().z, 10, 1e-4);  // fully in (just above MinZoom): MinZpos
    cam().SetZoom(7);
    EXPECT_NEAR(w.Position().z, 55, 1e-4);  // half way along the linear curve
    cam().ChangeZPosByZoom = false;
    cam().SetZoom(4);
    EXPECT_NEAR(w.Position().z, 55, 1e-4);  // depth left alone
    cam().ChangeZPosByZoom = true;
    cam().MinZoom = cam().MaxZoom = 4;
    cam().SetZoom(4);
    EXPECT_FLOAT_EQ(w.Position().z, 100);  // equal limits: progress 0
}

TEST_F(MainCameraTest, DerivedBoundsUseTheUsableArea) {
    // 540 x 960: aspect 0.5625; size 5 shows 5.625 x 10.
    cam().MoveTo({1, 2, 0});
    Vec2 wh = cam().CameraWidthHeight();
    EXPECT_FLOAT_EQ(wh.x, 5.625f);
    EXPECT_FLOAT_EQ(wh.y, 10);
    cam().BoundsOffsetY = {2, -1};  // a 2-unit strip at the bottom, 1 at the top
    EXPECT_FLOAT_EQ(cam().boundsScale().y, 0.7f);
    EXPECT_FLOAT_EQ(cam().boundsOffsetCenter().y, 0.5f);
    Quillmere::CameraBounds b = cam().RealCameraBounds();
    EXPECT_FLOAT_EQ(b.center.y, 2.5f);
    EXPECT_FLOAT_EQ(b.extents.y, 3.5f);
    EXPECT_FLOAT_EQ(b.extents.x, 2.8125f);
    EXPECT_TRUE(cam().isObjectInBounds({1, 5.9f}));
    EXPECT_FALSE(cam().isObjectInBounds({1, 6}));  // on the edge: not strictly inside
    EXPECT_FALSE(cam().isObjectInBounds({1, -1}));
    EXPECT_TRUE(cam().isObjectInBounds({1, -0.9f}));
}

TEST_F(MainCameraTest, NothingMovesWithoutALevel) {
    EXPECT_FALSE(cam().canMove());
    cam().Move({1, 1});
    cam().Zoom({0, 0}, 1);
    EXPECT_EQ(w.Position().XY(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(cam().Size(), 5);
    EXPECT_EQ(cam().moveSpeed, Vec2(0, 0));
}

TEST_F(MainCameraTest, PanFollowsTheFingerAndGrowsWithTheSize) {
    w.LoadLevel();
    ASSERT_TRUE(cam().canMove());
    cam().isMoving = true;  // a drag in progress: no inertia
    cam().Move({1, -2});
    EXPECT_NEAR(w.Position().x, -0.5f, 1e-5);  // 1 x 0.1 x 5
    EXPECT_NEAR(w.Position().y, 1.0f, 1e-5);
    cam().SetZoom(2);
    cam().Move({1, 0});
    EXPECT_NEAR(w.Position().x, -0.7f, 1e-5);
}

TEST_F(MainCameraTest, ZoomMovesTowardsItsCentre) {
    w.LoadLevel();
    cam().isMoving = true;
    cam().ZoomMoveSensitivity = 1;  // the world point under the centre stays put
    Vec2 centre{0.5f, -0.5f};
    Vec3 before = w.camera->ScreenToWorldPoint({w.camera->ViewportToScreenPoint({0.75f, 0.25f, 0})});
    cam().Zoom(centre, 2);  // size x (1 - 0.1 x 2)
    EXPECT_FLOAT_EQ(cam().Size(), 4);
    Vec3 after = w.camera->ScreenToWorldPoint({w.camera->ViewportToScreenPoint({0.75f, 0.25f, 0})});
    EXPECT_NEAR(before.x, after.x, 1e-4);
    EXPECT_NEAR(before.y, after.y, 1e-4);
    EXPECT_FLOAT_EQ(cam().zoomSpeed, 2);
    EXPECT_EQ(cam().lastZoomPos, Vec3(0.5f, -0.5f, 0));
}

TEST_F(MainCameraTest, GestureZoomStopsAtTheLimits) {
    w.LoadLevel();
    cam().isMoving = true;
    cam().MinZoom = 3;
    cam().MaxZoom = 6;
    for (int i = 0; i < 50; ++i) cam().Zoom({0, 0}, 5);  // pinch in hard
    EXPECT_NEAR(cam().Size(), 3 + 1e-7f, 1e-6);
    for (int i = 0; i < 50; ++i) cam().Zoom({0, 0}, -5);
    EXPECT_FLOAT_EQ(cam().Size(), 6);
}

TEST_F(MainCameraTest, InertiaDecaysGeometricallyOnceTheFingerLifts) {
    w.LoadLevel();
    cam().isMoving = true;
    cam().Move({0.4f, 0});
    cam().isMoving = false;
    float x = w.Position().x;
    float step = 0.4f;
    for (int frame = 0; frame < 4; ++frame) {
        w.world().Step();
        step *= 0.5f;
        EXPECT_NEAR(cam().moveSpeed.x, step, 1e-6) << frame;
        x -= step * 0.1f * 5;
        EXPECT_NEAR(w.Position().x, x, 1e-5) << frame;
    }
    for (int frame = 0; frame < 60; ++frame) w.world().Step();
    EXPECT_LT(std::fabs(cam().moveSpeed.x), 1e-12);

    // During a drag the inertia step is skipped.
    cam().Move({0.4f, 0});
    cam().isMoving = true;
    w.world().Step(3);
    EXPECT_FLOAT_EQ(cam().moveSpeed.x, 0.4f);
}

TEST_F(MainCameraTest, ZoomInertiaDecaysToo) {
    w.LoadLevel();
    cam().Zoom({0, 0}, 1);
    EXPECT_FLOAT_EQ(cam().Size(), 4.5f);
    w.world().Step();
    EXPECT_FLOAT_EQ(cam().zoomSpeed, 0.5f);
    EXPECT_NEAR(cam().Size(), 4.5f * 0.95f, 1e-5);
    w.world().Step();
    EXPECT_NEAR(cam().Size(), 4.5f * 0.95f * 0.975f, 1e-5);
}

TEST_F(MainCameraTest, TheUsableViewStaysInsideTheLevel) {
    w.LoadLevel();
    // The level spans x -10..10, y -6..6; size 5 shows 5.625 x 10.
    struct Case {
        const char* name;
        Vec3 to;
        Vec2 expected;
    } cases[] = {
        {"inside", {1, 0.5f, 0}, {1, 0.5f}},
        {"past the right", {30, 0, 0}, {10 - 2.8125f, 0}},
        {"past the left", {-30, 0, 0}, {-10 + 2.8125f, 0}},
        {"past the top", {0, 9, 0}, {0, 1}},
        {"past the bottom", {0, -9, 0}, {0, -1}},
        {"past a corner", {-30, 9, 0}, {-10 + 2.8125f, 1}},
    };
    for (const Case& c : cases) {
        cam().MoveToWithBounds(c.to);
        EXPECT_NEAR(w.Position().x, c.expected.x, 1e-5) << c.name;
        EXPECT_NEAR(w.Position().y, c.expected.y, 1e-5) << c.name;
    }
    // The late frame pass does the same on its own.
    cam().MoveTo({0, 40, 0});
    w.world().Step();
    EXPECT_NEAR(w.Position().y, 1, 1e-5);
}

TEST_F(MainCameraTest, UiStripsShrinkTheUsableView) {
    w.LoadLevel();
    cam().BoundsOffsetY = {2, 0};  // the panel covers the bottom 2 units
    cam().MoveToWithBounds({0, -9, 0});
    // The usable bottom (position - 5 + 2) meets the level's bottom (-6).
    EXPECT_NEAR(w.Position().y, -3, 1e-5);
    cam().MoveToWithBounds({0, 9, 0});
    EXPECT_NEAR(w.Position().y, 1, 1e-5);
}

TEST_F(MainCameraTest, AViewTallerThanTheLevelIsCentredAndFitted) {
    w.LoadLevel();
    cam().BoundsOffsetY = {2, -1};  // 3 of the 24 units covered at size 12: 87.5 % usable
    cam().SetZoom(12);               // 21 usable > 12
    cam().MoveToWithBounds({1, 3, 0});
    EXPECT_NEAR(w.Position().y, 0, 1e-5);              // centred on the level
    EXPECT_NEAR(cam().Size(), 12 / (2 * 0.875f), 1e-4);  // level height / (2 x scale at the old size)
    EXPECT_NEAR(w.Position().x, 1, 1e-5);

    cam().LimitSizeForY = false;
    cam().SetZoom(12);
    cam().MoveToWithBounds({1, 3, 0});
    EXPECT_FLOAT_EQ(cam().Size(), 12);
}

TEST_F(MainCameraTest, AViewWiderThanTheLevelIsCentredAndFitted) {
    w.LoadLevel();
    w.LevelBounds()->size = {4, 40};  // a narrow, tall level
    w.LevelBounds()->offset = {3, 0};
    cam().SetZoom(5);  // 5.625 wide > 4
    cam().MoveToWithBounds({0, 2, 0});
    EXPECT_NEAR(w.Position().x, 3, 1e-5);
    EXPECT_NEAR(w.Position().y, 2, 1e-5);
    // The full camera width (not the usable part) fits the level: size = 4 / aspect / 2.
    EXPECT_NEAR(cam().Size(), 4 / 0.5625f * 0.5f, 1e-4);
    EXPECT_NEAR(cam().CameraWidthHeight().x, 4, 1e-4);
}

TEST_F(MainCameraTest, ALevelWithoutBoundsIsNotClamped) {
    w.LoadLevel();
    w.LevelBounds()->size = {0, 0};
    cam().MoveToWithBounds({300, -200, 0});
    EXPECT_EQ(w.Position().XY(), Vec2(300, -200));
}

TEST_F(MainCameraTest, AutoMoveWithADurationReachesItsTargetAndZoom) {
    w.LoadLevel();
    cam().MoveTo({0, 0, 0});
    cam().SetZoom(5);
    Platform::RoutineHandle h = cam().AutoMove({4, -0.5f, 0}, 3, 0.5f);
    EXPECT_TRUE(cam().isAutoMove());
    EXPECT_FALSE(cam().canMove());
    cam().Move({5, 5});  // gestures do nothing meanwhile
    w.world().Step(15);
    EXPECT_TRUE(cam().isAutoMove());
    EXPECT_GT(w.Position().x, 0.5f);
    EXPECT_LT(w.Position().x, 4);
    w.world().Step(20);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(cam().isAutoMove());
    EXPECT_FLOAT_EQ(w.Position().x, 4);
    EXPECT_FLOAT_EQ(w.Position().y, -0.5f);
    EXPECT_FLOAT_EQ(cam().Size(), 3);
    EXPECT_TRUE(cam().canMove());
}

TEST_F(MainCameraTest, AutoMoveWithADurationAndZoomZeroEndsFullyIn) {
    w.LoadLevel();
    cam().MinZoom = 2;
    cam().AutoMove({0, 0, 0}, 0, 0.25f);
    w.world().Step(30);
    EXPECT_NEAR(cam().Size(), 2 + 1e-7f, 1e-6);
}

TEST_F(MainCameraTest, AutoMoveWithoutADurationFliesAtItsSpeed) {
    w.LoadLevel();
    cam().MoveTo({0, 0, 0});
    cam().SetZoom(4);
    cam().AutoMoveSpeed = 2;  // 4 units at 2 per second: 2 seconds
    cam().AutoMove({4, 0, cam().Position().z}, -1, -1);
    w.world().StepSeconds(1);
    EXPECT_TRUE(cam().isAutoMove());
    EXPECT_NEAR(w.Position().x, 2, 0.1);
    EXPECT_FLOAT_EQ(cam().Size(), 4);  // zoom -1 keeps the size
    w.world().StepSeconds(1.05);
    EXPECT_FALSE(cam().isAutoMove());
    EXPECT_FLOAT_EQ(w.Position().x, 4);
    EXPECT_FLOAT_EQ(cam().Size(), 4);
}

TEST_F(MainCameraTest, AutoMoveToWhereItIsEndsOnTheSecondFrame) {
    w.LoadLevel();
    cam().MoveTo({1, 1, 0});
    cam().SetZoom(4);
    cam().AutoMove(cam().Position(), -1, 0);
    EXPECT_TRUE(cam().isAutoMove());
    w.world().Step();
    // Both interpolations ended on their second frame; the flight notices on the next one.
    EXPECT_FLOAT_EQ(w.Position().x, 1);
    EXPECT_FLOAT_EQ(cam().Size(), 4);
    w.world().Step();
    EXPECT_FALSE(cam().isAutoMove());
}

TEST_F(MainCameraTest, ANewAutoMoveStopsBothHalvesOfThePreviousOne) {
    w.LoadLevel();
    cam().MoveTo({0, 0, 0});
    cam().SetZoom(4);
    cam().AutoMove({6, 0, 0}, 4, 2);  // long and slow
    w.world().Step(10);
    cam().AutoMove({-3, 1, 0}, 3, 0.1f);  // short and quick
    w.world().Step(12);
    EXPECT_FALSE(cam().isAutoMove());
    EXPECT_FLOAT_EQ(w.Position().x, -3);
    EXPECT_FLOAT_EQ(w.Position().y, 1);
    // The first flight's position half would still pull the camera towards x = 6.
    w.world().Step(150);
    EXPECT_FLOAT_EQ(w.Position().x, -3);
    EXPECT_FLOAT_EQ(w.Position().y, 1);
    EXPECT_FLOAT_EQ(cam().Size(), 3);
}

TEST_F(MainCameraTest, TheLevelFlowParksAndResetsTheCamera) {
    cam().MoveTo({2, 1, 0});
    cam().SetZoom(3);
    Vec3 parked{};
    Platform::Subscription s = w.hub().LevelStartLoad.Add(
        [&](Quillmere::LevelSO*, Quillmere::ILevelScene*, std::shared_ptr<Quillmere::EpisodeData>) { parked = w.Position(); });
    float zBefore = w.Position().z;
    // The defaults were captured on the camera's first frame: (0, 0) and size 5.
    w.LoadLevel();
    EXPECT_FLOAT_EQ(parked.z, zBefore - 10000);  // parked while the level loads
    EXPECT_EQ(w.Position().XY(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(cam().Size(), 5);
    float zLoaded = w.Position().z;
    w.levelManager->OpenMenu();
    EXPECT_FLOAT_EQ(w.Position().z, zLoaded - 10000);
}

TEST_F(MainCameraTest, WithoutTheDepthRuleTheMuteZoneStays) {
    cam().ChangeZPosByZoom = false;
    float z = w.Position().z;
    w.LoadLevel();
    EXPECT_FLOAT_EQ(w.Position().z, z - 10000);
}

TEST_F(MainCameraTest, StripsMeasuredByCameraUiBound) {
    w.LoadLevel();
    // A canvas camera of size 480 (half of 960 pixels): 96 pixels per scene unit at size 5.
    auto* canvasObject = Platform::SceneObject::Create("Canvas Camera");
    auto* canvasCamera = canvasObject->AddComponent<Platform::Camera>();
    canvasCamera->orthographicSize = 480;
    cam().CanvasCamera = canvasCamera;
    auto strip = [](const char* name, float y, float borderY, Quillmere::CameraUiBound::ControlBounds side) {
        auto* o = Platform::SceneObject::Create(name);
        o->GetTransform().SetPosition({0, y, 0});
        auto* border = Platform::SceneObject::Create(std::string(name) + " Border");
        border->GetTransform().SetPosition({0, borderY, 0});
        auto* bound = o->AddComponent<Quillmere::CameraUiBound>();
        bound->Border = border;
        bound->ControlBound = side;
        return bound;
    };
    strip("Top", 960, 864, Quillmere::CameraUiBound::ControlBounds::Up);     // a 96-pixel bar at the top
    strip("Bottom", 192, 0, Quillmere::CameraUiBound::ControlBounds::Down);  // a 192-pixel panel at the bottom
    w.world().Step();
    EXPECT_NEAR(cam().BoundsOffsetY.y, -1, 1e-5);
    EXPECT_NEAR(cam().BoundsOffsetY.x, 2, 1e-5);
    EXPECT_NEAR(cam().boundsScale().y, 0.7f, 1e-5);
    cam().SetZoom(2.5f);
    w.world().Step();
    EXPECT_NEAR(cam().BoundsOffsetY.x, 1, 1e-5);  // scaled with the size: the fraction stays
    EXPECT_NEAR(cam().boundsScale().y, 0.7f, 1e-5);
}

}  // namespace

namespace {

// The camera swiper of the in-level canvas: a full-screen invisible image.
class SwiperCameraTest : public ::testing::Test {
protected:
    SwiperCameraTest() {
        Platform::Canvas::SetScreenSize(Platform::Screen::Size());
        input.AddSource(&injected);
        auto* canvasObject = Platform::SceneObject::Create("Canvas");
        auto* canvas = canvasObject->AddComponent<Platform::Canvas>();
        canvas->scaleMode = Platform::Canvas::ScaleMode::ConstantPixelSize;
        canvas->ApplyScreenSize(Platform::Screen::Size());
        canvasObject->AddComponent<Platform::GraphicRaycaster>();
        auto* area = Platform::SceneObject::Create("Swiper", canvasObject);
        auto& rect = area->AddRectTransform();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        area->AddComponent<Platform::Image>()->color = Platform::Color::Clear();
        swiper = area->AddComponent<VeskPack::UI::Swiper>();
        w.main->ConnectSwiper(swiper);
        w.LoadLevel();
    }
    ~SwiperCameraTest() override { input.RemoveSource(&injected); }

    QmTest::CameraWorld w;
    Platform::Input input;
    Platform::InjectedInput injected;
    Platform::EventSystem events;
    VeskPack::UI::Swiper* swiper = nullptr;
};

TEST_F(SwiperCameraTest, ADragPansTheContentWithTheFingerAndCoastsAfterwards) {
    Platform::Vec2 start{270, 480};
    injected.PointerDown(start);
    w.world().Step();
    for (int i = 1; i <= 10; ++i) {
        injected.PointerMove(start + Platform::Vec2{-12.0f * i, 0});
        w.world().Step();
    }
    EXPECT_TRUE(w.main->isMoving);
    float during = w.Position().x;
    EXPECT_GT(during, 0.5f);  // the finger went left: the camera went right
    injected.PointerUp(start + Platform::Vec2{-120, 0});
    w.world().Step();
    EXPECT_FALSE(w.main->isMoving);
    float released = w.Position().x;
    w.world().Step(30);
    EXPECT_GT(w.Position().x, released);  // inertia carried it a little further
    EXPECT_LT(w.Position().x - released, released - 0);
}

TEST_F(SwiperCameraTest, TheWheelZoomsAtThePointer) {
    float size = w.main->Size();
    injected.PointerMove({270, 480});
    w.world().Step();
    injected.Wheel({270, 480}, 1);
    w.world().Step(2);
    EXPECT_LT(w.main->Size(), size);
}

}  // namespace

namespace {

TEST(MainCameraDump, TheCameraReportsItselfToTheDriver) {
    QmTest::CameraWorld w;
    w.LoadLevel();
    w.main->MoveTo({1.5f, -0.25f, 0});
    w.main->SetZoom(4);
    auto v = Platform::StateDump::Produce("camera", nullptr);
    ASSERT_TRUE(v.is_object()) << v.dump();
    EXPECT_EQ(v["position"], Platform::StateDump::Value::array({1.5, -0.25}));
    EXPECT_EQ(v["size"], 4);
    EXPECT_EQ(v["canMove"], true);
    EXPECT_EQ(v["usable"]["extents"][1], 4);
    w.main->Object().SetActive(false);
    EXPECT_TRUE(Platform::StateDump::Produce("camera", nullptr).is_null());  // gone with the camera
}

}  // namespace

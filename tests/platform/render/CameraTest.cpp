/*
 * Checks how a camera maps between world, viewport and screen, and how cameras are chosen and
 * ordered. The parameterised test sets a screen size, places a camera and converts points there
 * and back. Screen pixels count down from the top, viewport and world coordinates count up from
 * the bottom. The screen size is shared static state, so the tests that change it also reset it.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

struct ViewCase {
    int width, height;
    float size;
    Vec2 cameraPos;
    // In fractions of the screen, measured from the bottom left.
    Rect viewport;
};

class CameraConversion : public ::testing::TestWithParam<ViewCase> {
protected:
    // Runs even when a check has failed, so one case's screen size does not leak into the next
    // test.
    void TearDown() override { Screen::Reset(); }
};

TEST_P(CameraConversion, ScreenAndWorldRoundTrip) {
    QmTest::TestWorld world;
    const ViewCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    auto* cam = SceneObject::Create("Cam")->AddComponent<Camera>();
    cam->orthographicSize = c.size;
    cam->rect = c.viewport;
    cam->GetTransform().SetPosition({c.cameraPos.x, c.cameraPos.y, -10});

    Rect px = cam->PixelRect();
    float aspect = px.width / px.height;
    EXPECT_FLOAT_EQ(cam->Aspect(), aspect);

    // The viewport centre shows the camera position; its top-left corner the top-left of the view.
    Vec3 centre = cam->ScreenToWorldPoint({px.x + px.width / 2, px.y + px.height / 2, 10});
    EXPECT_NEAR(centre.x, c.cameraPos.x, 1e-3);
    EXPECT_NEAR(centre.y, c.cameraPos.y, 1e-3);
    // Depth 10 in front of a camera at z = -10 lands on world z = 0.
    EXPECT_NEAR(centre.z, 0, 1e-5);
    Vec3 topLeft = cam->ScreenToWorldPoint({px.x, px.y, 0});
    // Half the view height is the orthographic size and half the width is that times the aspect:
    // on 540 x 960 with size 5, 5 * 0.5625 = 2.8125.
    EXPECT_NEAR(topLeft.x, c.cameraPos.x - c.size * aspect, 1e-3);
    EXPECT_NEAR(topLeft.y, c.cameraPos.y + c.size, 1e-3);

    // Some points lie outside the view, so the conversions must not clamp.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.5f, -2.25f, 3}, Vec3{-7, 4, 0}, Vec3{c.cameraPos.x + 0.1f, c.cameraPos.y, 0}}) {
        Vec3 s = cam->WorldToScreenPoint(p);
        Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(back.y, p.y, 1e-3);
        EXPECT_NEAR(back.z, p.z, 1e-4);
        Vec3 v = cam->WorldToViewportPoint(p);
        Vec3 vb = cam->ViewportToWorldPoint(v);
        EXPECT_NEAR(vb.x, p.x, 1e-3);
        EXPECT_NEAR(vb.y, p.y, 1e-3);
    }
    // Viewport (0,0) is the bottom left of the camera's part of the screen.
    Vec3 v = cam->ScreenToViewportPoint({px.x, px.y + px.height, 0});
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    // For a full 960-pixel height and size 5 this is 96; the half-height viewport in the last case
    // gives 48.
    EXPECT_NEAR(cam->PixelsPerUnit(), px.height / (2 * c.size), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CameraConversion, ::testing::Values(
    ViewCase{540, 960, 5, {0, 0}, {0, 0, 1, 1}},
    ViewCase{1080, 1920, 5, {3, -2}, {0, 0, 1, 1}},
    ViewCase{960, 540, 2.5f, {-1, 1}, {0, 0, 1, 1}},
    ViewCase{800, 800, 10, {0, 0}, {0, 0, 1, 1}},
    ViewCase{1170, 2532, 7.5f, {12, 40}, {0, 0, 1, 1}},
    ViewCase{540, 960, 5, {0, 0}, {0.5f, 0.25f, 0.5f, 0.5f}}));

TEST(Camera, WorldRectFollowsAspectAndSize) {
    QmTest::TestWorld world;
    Screen::SetSize(500, 1000);
    auto* cam = SceneObject::Create("Cam")->AddComponent<Camera>();
    cam->orthographicSize = 4;
    cam->GetTransform().SetPosition({1, 2, -10});
    // Aspect 0.5 and size 4 give half extents of 2 and 4 around (1, 2).
    EXPECT_EQ(cam->WorldRect(), Rect::MinMax({-1, -2}, {3, 6}));
    Screen::Reset();
}

TEST(Camera, MainPrefersTheTaggedCameraThenTheFirst) {
    QmTest::TestWorld world;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* first = SceneObject::Create("A")->AddComponent<Camera>();
    auto* tagged = SceneObject::Create("B")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    // The tag wins over creation order, but only while the camera is enabled: disabling it below
    // hands the role back to the first.
    tagged->Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    first->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, AllCamerasAreInDepthOrder) {
    QmTest::TestWorld world;
    auto* a = SceneObject::Create("A")->AddComponent<Camera>();
    auto* b = SceneObject::Create("B")->AddComponent<Camera>();
    auto* c = SceneObject::Create("C")->AddComponent<Camera>();
    a->depth = 2;
    b->depth = -1;
    c->depth = 2;
    // The two cameras at depth 2 keep their creation order.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a, c}));
}

}  // namespace

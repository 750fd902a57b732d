/*
 * Checks what a frame contains: which sprites and lines are drawn, in what order, and where their
 * vertices land. Tests place objects in the fixture's world, let the renderer build a draw list
 * and read its commands. Sorting layers, screen size and overlay passes are reached through static
 * calls, so the fixture sets up the first two before a test and the pass tests hold on to the
 * handles they get.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// The base class supplies the world and is constructed first, so the constructor can already
// create scene objects.
class RendererTest : public QmTest::WorldTest {
protected:
    RendererTest() {
        Screen::Reset();
        // The position in this list is the drawing order: Background lies underneath, Above on
        // top.
        SortingLayers::SetNames({"Background", "Default", "Above"});
        camera = SceneObject::Create("Cam")->AddComponent<Camera>();
        // The camera looks along +z from here, so a larger z is farther away.
        camera->GetTransform().SetPosition({0, 0, -10});
    }
    // Puts the shared layer names back for tests outside this fixture.
    ~RendererTest() override { SortingLayers::Reset(); }

    SpriteRenderer* AddSprite(const std::string& name, std::string layer, int order, float z = 0) {
        auto* o = SceneObject::Create(name);
        o->GetTransform().SetPosition({0, 0, z});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Solid(name, 100, 100, Color::White());
        r->sortingLayerName = std::move(layer);
        r->sortingOrder = order;
        return r;
    }
    // Names of the sprites in the order the frame draws them.
    std::vector<std::string> DrawOrder() {
        DrawList list;
        renderer.BuildFrame(list);
        std::vector<std::string> out;
        // Commands without a sprite, such as clips and text, are left out.
        for (auto& c : list.Commands())
            if (c.sprite) out.push_back(c.sprite->name);
        return out;
    }

    Renderer renderer;
    Camera* camera = nullptr;
};

// A layer outranks any order value: Above at -5 still comes last and Background at 100 first. An
// unknown layer name sorts as Default, here with order 0 and so before the order 1 sprites, and
// logs a warning. Within equal order z = 2 is drawn before z = -1.
TEST_F(RendererTest, SortsByLayerThenOrderThenFartherFirst) {
    AddSprite("aboveLow", "Above", -5);
    AddSprite("defaultHigh", "Default", 10);
    AddSprite("back", "Background", 100);
    AddSprite("defaultLowNear", "Default", 1, -1);
    AddSprite("defaultLowFar", "Default", 1, 2);
    AddSprite("unknownLayer", "NoSuchLayer", 0);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"back", "unknownLayer", "defaultLowFar", "defaultLowNear",
                                                     "defaultHigh", "aboveLow"}));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "NoSuchLayer"));
}

TEST_F(RendererTest, EqualKeysKeepCreationOrder) {
    for (const char* n : {"a", "b", "c", "d"}) AddSprite(n, "Default", 0);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(RendererTest, CullsWhatTheCameraCannotSeeAndHiddenRenderers) {
    AddSprite("visible", "Default", 0);
    AddSprite("far", "Default", 0)->GetTransform().SetPosition({100, 0, 0});
    AddSprite("disabled", "Default", 0)->SetEnabled(false);
    auto* masked = AddSprite("masked", "Default", 0);
    masked->Object().SetLayer(5);
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"visible"}));
    EXPECT_EQ(renderer.DrawnCount(), 1);
    // Only the sprite out of view counts as culled; the disabled and the masked one are in neither
    // count.
    EXPECT_EQ(renderer.CulledCount(), 1);
}

TEST_F(RendererTest, SpriteQuadLandsOnItsScreenPixels) {
    // Default camera: size 5 on 540x960, so 96 pixels per unit; a 100-pixel sprite at 100 ppu is 1 unit.
    auto* r = AddSprite("s", "Default", 0);
    r->GetTransform().SetPosition({1, 1, 0});
    r->color = Color{1, 0, 0, 1};
    DrawList list;
    renderer.BuildFrame(list);
    ASSERT_EQ(list.Commands().size(), 1u);
    const DrawCommand& c = list.Commands()[0];
    ASSERT_EQ(c.vertices.size(), 6u);
    // World (1, 1) is 96 pixels right of and 96 above the screen centre (270, 480). Screen y grows
    // downwards, so going up subtracts.
    float cx = 270 + 96, cy = 480 - 96;
    EXPECT_NEAR(c.vertices[0].position.x, cx - 48, 1e-3);  // top left
    EXPECT_NEAR(c.vertices[0].position.y, cy - 48, 1e-3);
    EXPECT_NEAR(c.vertices[2].position.x, cx + 48, 1e-3);  // bottom right
    EXPECT_NEAR(c.vertices[2].position.y, cy + 48, 1e-3);
    EXPECT_EQ(c.vertices[0].color, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(c.pixelSize.x, 96, 1e-3);
    r->flipX = true;
    renderer.BuildFrame(list);
    // Flipping swaps the texture coordinates: the top left vertex now takes u = 1.
    EXPECT_EQ(list.Commands()[0].vertices[0].uv, (Vec2{1, 0}));
}

TEST_F(RendererTest, SpriteBoundsFollowPivotScaleAndRotation) {
    auto* r = AddSprite("s", "Default", 0);
    r->sprite = Sprite::Solid("s", 200, 100, Color::White());  // 2 x 1 units
    r->sprite->pivot = {0, 0};
    r->GetTransform().SetPosition({1, 1, 0});
    // With the pivot at its bottom left corner, the 2 x 1 sprite extends up and right from (1, 1).
    EXPECT_EQ(r->WorldBounds(), Rect::MinMax({1, 1}, {3, 2}));
    r->GetTransform().SetLocalScale({2, 3, 1});
    EXPECT_EQ(r->WorldBounds(), Rect::MinMax({1, 1}, {5, 4}));
    r->GetTransform().SetLocalScale({1, 1, 1});
    // A quarter turn counter-clockwise about the pivot sends the 2-unit side upwards and the
    // 1-unit side to the left, so x runs from 0 to 1 and y from 1 to 3.
    r->GetTransform().SetRotation(90);
    Rect b = r->WorldBounds();
    EXPECT_NEAR(b.x, 0, 1e-5);
    EXPECT_NEAR(b.y, 1, 1e-5);
    EXPECT_NEAR(b.width, 1, 1e-5);
    EXPECT_NEAR(b.height, 2, 1e-5);
    r->sprite = nullptr;
    // Without a sprite the bounds have no size.
    EXPECT_EQ(r->WorldBounds().Size(), (Vec2{0, 0}));
}

TEST_F(RendererTest, CamerasDrawByDepthWithViewportClipsThenOverlayPasses) {
    auto* r = AddSprite("world", "Default", 0);
    (void)r;
    auto* second = SceneObject::Create("Cam2")->AddComponent<Camera>();
    second->depth = 1;
    second->rect = {0, 0, 0.5f, 0.5f};
    second->backgroundColor = Color{0, 1, 0, 1};
    camera->backgroundColor = Color{0, 0, 1, 1};
    std::vector<int> ran;
    // Registered in reverse on purpose: the number decides the order, not the time of
    // registration.
    auto late = Renderer::AddOverlayPass(20, [&](DrawList& l) { ran.push_back(20); l.Text({{"ui", Color::White()}}, {}, 10, TextAlign::MiddleCenter, false); });
    auto early = Renderer::AddOverlayPass(10, [&](DrawList&) { ran.push_back(10); });
    DrawList list;
    renderer.BuildFrame(list);
    EXPECT_EQ(ran, (std::vector<int>{10, 20}));
    // The clear colour comes from the camera with the lowest depth, which is why that camera adds
    // no background quad of its own.
    EXPECT_EQ(renderer.ClearColor(), (Color{0, 0, 1, 1}));
    using K = DrawCommand::Kind;
    std::vector<K> kinds;
    for (auto& c : list.Commands()) kinds.push_back(c.kind);
    // First camera: the sprite; second: clip, its background, the sprite, unclip; then the UI text.
    EXPECT_EQ(kinds, (std::vector<K>{K::Triangles, K::PushClip, K::Triangles, K::Triangles, K::PopClip, K::Text}));
    // The lower left quarter of 540 x 960 starts at y = 480, counted from the top.
    EXPECT_EQ(list.Commands()[1].rect, (Rect{0, 480, 270, 480}));
    EXPECT_EQ(list.Commands()[2].vertices[0].color, (Color{0, 1, 0, 1}));
    // Resetting the handle removes the pass, so the next frame runs only the other one.
    early.Reset();
    ran.clear();
    renderer.BuildFrame(list);
    EXPECT_EQ(ran, (std::vector<int>{20}));
}

TEST_F(RendererTest, APassThatThrowsIsLoggedAndTheOthersRun) {
    bool after = false;
    auto bad = Renderer::AddOverlayPass(0, [](DrawList&) { throw std::runtime_error("broken pass"); });
    auto good = Renderer::AddOverlayPass(1, [&](DrawList&) { after = true; });
    // A whole world step runs the passes here, not the fixture's own renderer.
    world.Step();
    EXPECT_TRUE(after);
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "broken pass"));
}

TEST_F(RendererTest, LineRendererDrawsOneQuadPerSegment) {
    auto* o = SceneObject::Create("Line");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->SetWidth(0.5f);
    line->startColor = Color{1, 0, 0, 1};
    line->endColor = Color{0, 0, 1, 1};
    DrawList list;
    renderer.BuildFrame(list);
    ASSERT_EQ(list.Commands().size(), 1u);
    auto& v = list.Commands()[0].vertices;
    // Three points make two segments, with six vertices each.
    ASSERT_EQ(v.size(), 12u);
    // Vertices 0 and 5 face each other across the start of the line, so their distance is its
    // width.
    EXPECT_NEAR(Vec2::Distance(v[0].position, v[5].position), 48, 1e-3);  // 0.5 units at 96 px per unit
    EXPECT_EQ(v[0].color, (Color{1, 0, 0, 1}));
    // Vertices 6 to 11 belong to the second segment, and 7 is at its far end, where the end colour
    // is reached.
    EXPECT_EQ(v[7].color, (Color{0, 0, 1, 1}));
    // Half the width, 0.25, is added around the points.
    EXPECT_EQ(line->WorldBounds(), Rect::MinMax({-0.25f, -0.25f}, {1.25f, 1.25f}));
    // In local space the line follows its object.
    line->useWorldSpace = false;
    o->GetTransform().SetPosition({2, 0, 0});
    EXPECT_EQ(line->WorldPoints().front(), (Vec2{2, 0}));
    line->loop = true;
    // Looping adds a closing point to the three.
    EXPECT_EQ(line->WorldPoints().size(), 4u);
}

}  // namespace

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "backends/sdl/PngImage.h"
#include "backends/sdl/SdlOffscreenBackend.h"
#include "platform/render/SpriteLoader.h"
#include "support/TestWorld.h"

using namespace Platform;
using Backends::SdlOffscreenBackend;

namespace {

uint32_t Rgba(int r, int g, int b) { return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | 255u; }

void Rect4(const Rect& r, Vec2 out[4]) {
    out[0] = r.Min();
    out[1] = {r.x + r.width, r.y};
    out[2] = r.Max();
    out[3] = {r.x, r.y + r.height};
}

TEST(SdlOffscreenBackend, DrawsFlatAndTexturedTrianglesInPainterOrder) {
    SdlOffscreenBackend backend(100, 80);
    ASSERT_TRUE(backend.Ok());
    DrawList list;
    Vec2 c[4];
    Rect4({10, 10, 40, 40}, c);
    list.Quad(nullptr, c, Color{1, 0, 0, 1});
    auto blue = Sprite::Solid("blue", 4, 4, Color{0, 0, 1, 1});
    Rect4({30, 30, 40, 40}, c);
    list.Quad(blue.get(), c, Color::White());
    Rect4({80, 0, 20, 20}, c);
    list.Quad(blue.get(), c, Color{1, 1, 1, 0.5f});  // half transparent over the clear colour
    backend.Draw(list, Color{0, 1, 0, 1});
    EXPECT_EQ(backend.PixelRGBA(5, 5), Rgba(0, 255, 0));     // clear colour
    EXPECT_EQ(backend.PixelRGBA(15, 15), Rgba(255, 0, 0));   // the red quad
    EXPECT_EQ(backend.PixelRGBA(45, 45), Rgba(0, 0, 255));   // the sprite drawn over it
    uint32_t mixed = backend.PixelRGBA(90, 10);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xff), 128, 3);   // blue half
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xff), 127, 3);  // green half
}

TEST(SdlOffscreenBackend, FlatTrianglesBlendByTheirAlpha) {
    SdlOffscreenBackend backend(40, 40);
    DrawList list;
    Vec2 c[4];
    Rect4({0, 0, 40, 40}, c);
    list.Quad(nullptr, c, Color{1, 0, 0, 0.5f});  // a half transparent flat quad: a fading panel
    backend.Draw(list, Color{0, 0, 1, 1});
    uint32_t mixed = backend.PixelRGBA(20, 20);
    EXPECT_NEAR(static_cast<int>((mixed >> 24) & 0xff), 128, 3);  // red half
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xff), 127, 3);   // blue half
}

TEST(SdlOffscreenBackend, ClipsNestAndPop) {
    SdlOffscreenBackend backend(100, 100);
    DrawList list;
    Vec2 c[4];
    Rect4({0, 0, 100, 100}, c);
    list.PushClip({0, 0, 50, 100});
    list.PushClip({25, 0, 50, 50});  // intersected: 25..50 x 0..50
    list.Quad(nullptr, c, Color{1, 0, 0, 1});
    list.PopClip();
    list.PopClip();
    list.PopClip();  // one too many: ignored
    Rect4({90, 90, 10, 10}, c);
    list.Quad(nullptr, c, Color{0, 0, 1, 1});
    backend.Draw(list, Color::Black());
    EXPECT_EQ(backend.PixelRGBA(30, 10), Rgba(255, 0, 0));
    EXPECT_EQ(backend.PixelRGBA(10, 10), Rgba(0, 0, 0));
    EXPECT_EQ(backend.PixelRGBA(60, 10), Rgba(0, 0, 0));
    EXPECT_EQ(backend.PixelRGBA(30, 60), Rgba(0, 0, 0));
    EXPECT_EQ(backend.PixelRGBA(95, 95), Rgba(0, 0, 255));
}

TEST(SdlOffscreenBackend, VectorSpritesAreRasterisedAtTheDrawnSizeAndAgainAfterAZoom) {
    QmTest::TestWorld world;
    std::filesystem::path dir = world.dataDir() / "svg";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Dot.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                      "<rect width=\"10\" height=\"10\" fill=\"#ff00ff\"/></svg>";
    ASSERT_EQ(SpriteLoader::LoadFolder(dir), 1);
    SpritePtr dot = SpriteLoader::Find("Dot");
    SdlOffscreenBackend backend(200, 200);
    auto drawAt = [&](float size) {
        DrawList list;
        Vec2 c[4];
        Rect4({0, 0, size, size}, c);
        list.Quad(dot.get(), c, Color::White());
        backend.Draw(list, Color::Black());
    };
    drawAt(40);
    Vec2 first = backend.Drawer()->Textures().RasterSize(*dot);
    EXPECT_GE(first.x, 40);
    EXPECT_LT(first.x, 60);
    EXPECT_EQ(backend.PixelRGBA(20, 20), Rgba(255, 0, 255));
    drawAt(42);  // a small change keeps the raster
    drawAt(42);
    EXPECT_EQ(backend.Drawer()->Textures().RasterSize(*dot), first);
    drawAt(160);  // a zoom: drawn once from the old raster, then rasterised again
    drawAt(160);
    EXPECT_GE(backend.Drawer()->Textures().RasterSize(*dot).x, 160);
    EXPECT_EQ(backend.PixelRGBA(150, 150), Rgba(255, 0, 255));
    // Copies at two sizes in one frame, the small one first: the raster settles at the large
    // size and stays there instead of being redone at the small one every frame.
    auto drawBoth = [&] {
        DrawList list;
        Vec2 c[4];
        Rect4({0, 0, 20, 20}, c);
        list.Quad(dot.get(), c, Color::White());
        Rect4({20, 20, 180, 180}, c);
        list.Quad(dot.get(), c, Color::White());
        backend.Draw(list, Color::Black());
    };
    drawAt(20);
    drawAt(20);
    drawBoth();  // from the first frame on (a headless run draws only the frames it shows)
    Vec2 settled = backend.Drawer()->Textures().RasterSize(*dot);
    EXPECT_GE(settled.x, 180);
    EXPECT_EQ(backend.PixelRGBA(190, 190), Rgba(255, 0, 255));
    for (int i = 0; i < 3; ++i) drawBoth();
    EXPECT_EQ(backend.Drawer()->Textures().RasterSize(*dot), settled);
    drawBoth();
    EXPECT_EQ(backend.Drawer()->Textures().RasterSize(*dot), settled);
}

TEST(SdlOffscreenBackend, TextIsDrawnInItsColourAndAlignment) {
    SdlOffscreenBackend backend(200, 100);
    DrawList list;
    list.Text({{"Hello", Color{1, 1, 0, 1}}}, {0, 0, 200, 100}, 32, TextAlign::MiddleRight, false);
    backend.Draw(list, Color::Black());
    int yellowLeft = 0, yellowRight = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (backend.PixelRGBA(x, y) == Rgba(255, 255, 0)) (x < 100 ? yellowLeft : yellowRight)++;
    EXPECT_EQ(yellowLeft, 0);
    EXPECT_GT(yellowRight, 50);
}

TEST(SdlOffscreenBackend, ScreenshotWritesAnOpaquePng) {
    QmTest::TestWorld world;
    SdlOffscreenBackend backend(64, 32);
    DrawList list;
    Vec2 c[4];
    Rect4({32, 0, 32, 32}, c);
    list.Quad(nullptr, c, Color{1, 1, 1, 1});
    backend.Draw(list, Color{0.2f, 0.4f, 0.6f, 1});
    std::string path = (world.dataDir() / "shot.png").string();
    ASSERT_TRUE(backend.SaveScreenshot(path));
    Backends::PngImage png;
    std::string error;
    ASSERT_TRUE(png.Load(path, error)) << error;
    EXPECT_EQ(png.width, 64);
    EXPECT_EQ(png.height, 32);
    Color left = png.At(5, 5), right = png.At(50, 5);
    EXPECT_NEAR(left.b, 0.6f, 0.01f);
    EXPECT_EQ(left.a, 1.0f);
    EXPECT_EQ(right, Color::White());
    EXPECT_FALSE(backend.SaveScreenshot((world.dataDir() / "no-such-dir" / "x.png").string()));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "not written"));
}

TEST(SdlOffscreenBackend, ASpriteMadeWhereAFreedOneLivedGetsItsOwnTexture) {
    SdlOffscreenBackend backend(20, 20);
    ASSERT_TRUE(backend.Ok());
    Vec2 c[4];
    Rect4({0, 0, 20, 20}, c);
    // The same storage and equally sized pixels: the allocator is free to hand out both
    // addresses again, so the cache must not take the new sprite for the old one.
    std::optional<Sprite> slot;
    for (Color colour : {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}}) {
        slot.reset();
        slot.emplace(*Sprite::Solid("made", 4, 4, colour));
        DrawList list;
        list.Quad(&*slot, c, Color::White());
        backend.Draw(list, Color::Black());
    }
    EXPECT_EQ(backend.PixelRGBA(10, 10), Rgba(0, 0, 255));
}

}  // namespace

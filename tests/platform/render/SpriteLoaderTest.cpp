/*
 * Writes small PNG and SVG files under a test world's data folder, loads them with SpriteLoader
 * and checks the sprites that come out. The PNGs carry a header and no pixels, so what is tested
 * is size reading and settings, not image decoding. SVG sizes are also read straight from text,
 * one root element per case. The last test goes on to build scene objects from JSON that names a
 * sprite, then writes one back. Sprites are looked up by name through static calls, so a folder
 * has to be loaded before its names are asked for.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/render/SpriteLoader.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so it is flushed and closed by the end of its statement and the file
// can be loaded straight away. Binary mode matters because the PNG signature contains line-end
// bytes that a text stream may translate.
void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Just the signature and the IHDR chunk: enough for the size reader.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The explicit length of 4 keeps the leading zero bytes; built from the bare literal, the
    // string would end at the first of them. The value 0x0d is the chunk's data length, 13: eight
    // bytes of size and the five added last.
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores its numbers with the high byte first, so a width of 64 becomes 00 00 00 40.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    // Bit depth 8 and colour type 6 (RGBA), then zeros for compression, filter and interlace. The
    // chunk's checksum is not appended, so a reader that verified it would turn these files down.
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

// The root is just the opening tag; the test puts an XML declaration before it and a child and
// closing tag after it. The size is compared only when ok is true, so failing cases leave it
// empty.
struct SvgCase {
    const char* root;
    bool ok;
    Vec2 size;
};

class SvgSize : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgSize, ReadsWidthHeightAndViewBox) {
    Vec2 size;
    std::string text = std::string("<?xml version=\"1.0\"?>\n") + GetParam().root + "<rect/></svg>";
    ASSERT_EQ(SpriteLoader::ReadSvgSize(text, size), GetParam().ok) << GetParam().root;
    if (GetParam().ok) {
        EXPECT_NEAR(size.x, GetParam().size.x, 1e-3);
        EXPECT_NEAR(size.y, GetParam().size.y, 1e-3);
    }
}

// With one side given, the other follows the viewBox shape: width 200 over a 100 by 50 box gives
// 200 * 50 / 100 = 100. Percentages fall back to the viewBox, and points become pixels at 96 to
// 72, so 72pt is 96. The stroke-width case makes sure an attribute that merely ends in "width" is
// not taken for the width.
INSTANTIATE_TEST_SUITE_P(Roots, SvgSize, ::testing::Values(
    SvgCase{"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\">", true, {120, 80}},
    SvgCase{"<svg width='64px' height='32px' viewBox='0 0 10 10'>", true, {64, 32}},
    SvgCase{"<svg viewBox=\"0 0 300 150\">", true, {300, 150}},
    SvgCase{"<svg\n  width=\"200\"\n  viewBox=\"0,0,100,50\">", true, {200, 100}},
    SvgCase{"<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 40 20\">", true, {40, 20}},
    SvgCase{"<svg width=\"72pt\" height=\"36pt\">", true, {96, 48}},
    SvgCase{"<svg stroke-width=\"3\" viewBox=\"0 0 8 4\">", true, {8, 4}},
    SvgCase{"<svg width=\"abc\">", false, {}},
    SvgCase{"<html>", false, {}}));

TEST(SpriteLoader, IndexesPngAndSvgWithSidecarSettings) {
    QmTest::TestWorld world;
    fs::path root = world.dataDir() / "content";
    WriteFile(root / "sprites" / "Star.png", PngHeader(64, 32));
    WriteFile(root / "sprites" / "Moon.svg", "<svg width=\"50\" height=\"100\"></svg>");
    WriteFile(root / "sprites" / "Broken.png", "not a png");
    // The pixelsPerUnit here applies to the whole folder, so Moon gets 50 as well, while pivot and
    // rect belong to Star alone.
    WriteFile(root / "sprites" / "sprites.json",
              R"({"sprites": {"pixelsPerUnit": 50, "items": {"Star": {"pivot": [0.5, 0], "rect": [0, 0, 32, 32]}}}})");
    WriteFile(root / "zother" / "Star.svg", "<svg width=\"1\" height=\"1\"></svg>");
    WriteFile(root / "zother" / "Sun.svg", "<svg viewBox=\"0 0 10 20\"></svg>");

    // Star, Moon and Sun make 3. The broken file and the second Star are not counted.
    EXPECT_EQ(SpriteLoader::LoadFolder(root, "pack"), 3);
    SpritePtr star = SpriteLoader::Find("Star");
    ASSERT_TRUE(star);
    // The size 64 by 32 shows that the first Star was kept and not the 1 by 1 one from the later
    // folder. The pixel size comes from the sidecar's rect, so it is smaller than the image.
    EXPECT_EQ(star->imageSize, (Vec2{64, 32}));
    EXPECT_EQ(star->pixelSize, (Vec2{32, 32}));
    EXPECT_EQ(star->pivot, (Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(star->pixelsPerUnit, 50);
    EXPECT_FALSE(star->isVector);
    SpritePtr moon = SpriteLoader::Find("Moon");
    ASSERT_TRUE(moon);
    EXPECT_TRUE(moon->isVector);
    // World size is pixels over pixelsPerUnit: 50 / 50 = 1 and 100 / 50 = 2.
    EXPECT_EQ(moon->WorldSize(), (Vec2{1, 2}));
    EXPECT_EQ(moon->pivot, (Vec2{0.5f, 0.5f}));
    SpritePtr sun = SpriteLoader::Find("Sun");  // other folder: default settings
    ASSERT_TRUE(sun);
    EXPECT_FLOAT_EQ(sun->pixelsPerUnit, 100);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "Broken.png"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "\"Star\" is used by"));
    // A failed lookup gives null and logs a warning, so it has to run before the log is checked
    // for that warning.
    EXPECT_FALSE(SpriteLoader::Find("Nope"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "Sprite \"Nope\" is not in any loaded content folder"));

    // The source name is the one passed to LoadFolder. The duplicate Star does not step in once
    // the first is gone.
    Assets::Get().UnloadSource("pack");
    EXPECT_FALSE(SpriteLoader::Find("Star"));
}

TEST(SpriteLoader, DocumentsNameSpritesAndMissingOnesAreReported) {
    QmTest::TestWorld world;
    fs::path root = world.dataDir() / "content";
    WriteFile(root / "Box.svg", "<svg width=\"100\" height=\"100\"></svg>");
    SpriteLoader::LoadFolder(root);
    Json objects = Json::parse(R"([
        {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "Box", "sortingLayerName": "Default",
                                      "sortingOrder": 3, "color": "#FF000080", "flipX": true}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "Missing"}]}])");
    // An unknown sprite name does not fail the build: the result is still ok, the component's
    // sprite stays null and a warning is logged.
    BuildResult r = BuildObjects({objects[0], objects[1]}, "test.json", nullptr, world.engine().ActiveScene());
    ASSERT_TRUE(r.ok) << r.error;
    auto* a = r.roots[0]->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(a->sprite);
    EXPECT_EQ(a->sprite->name, "Box");
    EXPECT_EQ(a->sortingOrder, 3);
    EXPECT_TRUE(a->flipX);
    // The last two hex digits of the colour are alpha: 0x80 is 128, about 0.502 of 255.
    EXPECT_NEAR(a->color.a, 128 / 255.0f, 1e-3);
    EXPECT_FALSE(r.roots[1]->GetComponent<SpriteRenderer>()->sprite);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "no sprite named \"Missing\""));
    // Written back by name.
    Json written = WriteObjectTree(*r.roots[0]);
    EXPECT_EQ(written["components"][0]["sprite"], "Box");
}

}  // namespace

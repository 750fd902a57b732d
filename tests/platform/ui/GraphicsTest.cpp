/*
 * Checks what images, canvases and texts hand to the renderer, both as bare geometry and as draw
 * commands. The fill and markup tests call static functions directly with tables of cases, so they
 * need no scene. The others build canvases in a UiWorld, whose 1080x1920 screen has its centre at
 * (540, 960), and read either a component's own result or the DrawList filled by AppendCanvases.
 * Components must be fully set up before AppendCanvases runs, because the assertions look at the
 * commands it recorded at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"

using namespace Platform;

namespace {

// Sums the areas of a plain triangle list, three points per triangle with no index buffer. The
// absolute value makes winding irrelevant, so clockwise and counter-clockwise fills measure alike.
// Overlapping triangles count twice, which lets a comparison with the expected area catch overlaps
// as well as gaps.
float TriangleArea(const std::vector<Vec2>& t) {
    float area = 0;
    // Adding 2 to i, rather than subtracting it from the unsigned size, keeps an empty list from
    // wrapping round to a huge bound.
    for (size_t i = 0; i + 2 < t.size(); i += 3) area += std::fabs(Vec2::Cross(t[i + 1] - t[i], t[i + 2] - t[i])) / 2;
    return area;
}

// True as soon as one triangle contains p, despite the name. Each cross product tells on which
// side of an edge p lies, and p is outside a triangle only when the signs are mixed. A zero counts
// for neither sign, so points on an edge are inside and both windings work.
bool InsideAll(const std::vector<Vec2>& t, Vec2 p) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        float d1 = Vec2::Cross(t[i + 1] - t[i], p - t[i]);
        float d2 = Vec2::Cross(t[i + 2] - t[i + 1], p - t[i + 1]);
        float d3 = Vec2::Cross(t[i] - t[i + 2], p - t[i + 2]);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

// Points and areas are fractions of a unit square with y pointing up, so the full square has area
// 1 and the expected area equals the clamped amount.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    float area;
    Vec2 inside, outside;  // a point that must be filled and one that must not
};

TEST(ImageFill, GeometryCoversTheFilledFraction) {
    using M = Image::FillMethod;
    // Radial origins run 0 bottom, 1 right, 2 top, 3 left. Clockwise from the top therefore covers
    // the upper right quadrant first, and three quarters clockwise from the left leave only the
    // lower left one empty.
    const std::vector<FillCase> cases = {
        {"horizontal from left", M::Horizontal, 0, 0.3f, true, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {"horizontal from right", M::Horizontal, 1, 0.3f, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {"vertical from bottom", M::Vertical, 0, 0.6f, true, 0.6f, {0.5f, 0.1f}, {0.5f, 0.9f}},
        {"vertical from top", M::Vertical, 1, 0.6f, true, 0.6f, {0.5f, 0.9f}, {0.5f, 0.1f}},
        {"radial quarter from top, clockwise", M::Radial360, 2, 0.25f, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {"radial quarter from top, counter-clockwise", M::Radial360, 2, 0.25f, false, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},
        {"radial eighth from bottom, clockwise", M::Radial360, 0, 0.125f, true, 0.125f, {0.3f, 0.05f}, {0.7f, 0.05f}},
        {"radial half from right", M::Radial360, 1, 0.5f, true, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {"radial three quarters from left", M::Radial360, 3, 0.75f, true, 0.75f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {"radial full", M::Radial360, 0, 1, true, 1, {0.1f, 0.1f}, {2, 2}},
        {"empty", M::Radial360, 0, 0, true, 0, {2, 2}, {0.5f, 0.9f}},
        {"amount above one clamps", M::Horizontal, 0, 1.5f, true, 1, {0.99f, 0.5f}, {2, 2}},
    };
    for (auto& c : cases) {
        auto tris = Image::FillTriangles(c.method, c.origin, c.amount, c.clockwise);
        EXPECT_EQ(tris.size() % 3, 0u) << c.name;
        EXPECT_NEAR(TriangleArea(tris), c.area, 1e-4f) << c.name;
        // The empty fill has no point that could be inside, so its row uses x = 2 as a marker to
        // skip this check.
        if (c.inside.x <= 1) {
            EXPECT_TRUE(InsideAll(tris, c.inside)) << c.name;
        }
        EXPECT_FALSE(InsideAll(tris, c.outside)) << c.name;
    }
}

// The quarter fill is measured on screen: 200x100 around the centre spans x 440..640 and y
// 910..1010, and a quarter of its 20000 square units is 5000. Origin and direction are left at
// their defaults because neither the area nor the bounds depend on them.
TEST(ImageFill, DrawnRadialFillMapsIntoTheScreenRectangle) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* image = QmTest::UiWorld::MakeImage("Ring", &canvas->Object(), {0, 0}, {200, 100});
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillAmount = 0.25f;
    DrawList list;
    AppendCanvases(list);
    // An assertion that stops the test is needed here, since the next lines index the first
    // command.
    ASSERT_EQ(list.Commands().size(), 1u);
    std::vector<Vec2> pts;
    for (auto& v : list.Commands()[0].vertices) pts.push_back(v.position);
    EXPECT_NEAR(TriangleArea(pts), 200 * 100 * 0.25f, 0.5f);
    for (Vec2 p : pts) {
        EXPECT_GE(p.x, 440 - 1e-3f);
        EXPECT_LE(p.x, 640 + 1e-3f);
        EXPECT_GE(p.y, 910 - 1e-3f);
        EXPECT_LE(p.y, 1010 + 1e-3f);
    }
}

// The square sprite fits a 200x100 rectangle at scale min(200/50, 100/50) = 2, giving 100x100.
// DrawRect is relative to the pivot.
TEST(ImageDrawing, PreserveAspectShrinksAroundThePivot) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* image = QmTest::UiWorld::MakeImage("Icon", &canvas->Object(), {0, 0}, {200, 100});
    auto sprite = std::make_shared<Sprite>();
    sprite->pixelSize = {50, 50};
    image->sprite = sprite;
    image->preserveAspect = true;
    EXPECT_EQ(image->DrawRect(), (Rect{-50, -50, 100, 100}));
    // With the pivot on the left edge the rectangle spans x 0..200, and the spare width is taken
    // from the right, leaving 0..100.
    image->GetRectTransform()->pivot = {0, 0.5f};
    EXPECT_EQ(image->DrawRect(), (Rect{0, -50, 100, 100}));
}

TEST(CanvasDrawingOrder, SortOrderHierarchyGroupAlphaAndClipping) {
    QmTest::UiWorld ui;
    // The canvas with the higher order is created first, so creation order alone would give the
    // wrong drawing sequence.
    Canvas* top = ui.MakeCanvas("Top", 10);
    Canvas* bottom = ui.MakeCanvas("Bottom", 0);
    auto* window = QmTest::UiWorld::MakeRect("Window", &top->Object(), {0, 0}, {400, 400});
    window->AddComponent<CanvasGroup>()->alpha = 0.5f;
    window->AddComponent<RectMask2D>();
    auto* a = QmTest::UiWorld::MakeImage("A", window, {0, 0}, {100, 100});
    a->color = {1, 0, 0, 0.8f};
    QmTest::UiWorld::MakeImage("B", &bottom->Object(), {0, 0}, {100, 100});
    auto* hidden = QmTest::UiWorld::MakeRect("Hidden", &top->Object(), {0, 0}, {10, 10});
    // Alpha 0 removes the whole subtree from the list: C leaves no command behind, not even a
    // transparent one.
    hidden->AddComponent<CanvasGroup>()->alpha = 0;
    QmTest::UiWorld::MakeImage("C", hidden, {0, 0}, {10, 10});
    DrawList list;
    AppendCanvases(list);
    using K = DrawCommand::Kind;
    std::vector<K> kinds;
    for (auto& c : list.Commands()) kinds.push_back(c.kind);
    // B comes first from the lower canvas, then A between the clip commands of its window's mask.
    EXPECT_EQ(kinds, (std::vector<K>{K::Triangles, K::PushClip, K::Triangles, K::PopClip}));
    EXPECT_EQ(list.Commands()[1].rect, (Rect{340, 760, 400, 400}));
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(list.Commands()[2].vertices[0].color.a, 0.4f, 1e-6f);
}

struct MarkupCase {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, Color>> runs;  // base colour is white
};

// Recognised tags vanish from the runs, while text that fails to parse as a tag stays literally. A
// closing tag returns to the enclosing colour, as the nested case shows, and stripped style tags
// don't split a run: "big news" is one run.
TEST(TextMarkup, ParsesColourRunsAndStripsStyleTags) {
    const Color W = Color::White();
    const Color red{1, 0, 0, 1};
    const Color coral{1, 0x50 / 255.0f, 0x52 / 255.0f, 1};
    const std::vector<MarkupCase> cases = {
        {"plain", "Episode 3", {{"Episode 3", W}}},
        {"hex colour", "<color=#FF5052>Moon:</color> Episode 2", {{"Moon:", coral}, {" Episode 2", W}}},
        {"named colour", "a<color=red>b</color>c", {{"a", W}, {"b", red}, {"c", W}}},
        {"hex with alpha", "<color=#00FF0080>x</color>", {{"x", {0, 1, 0, 128 / 255.0f}}}},
        {"quoted value", "<color=\"red\">x</color>", {{"x", red}}},
        {"nested", "<color=red>a<color=#FFFFFF>b</color>c</color>", {{"a", red}, {"b", W}, {"c", red}}},
        {"bold and italic stripped", "<b>big</b> <i>news</i>", {{"big news", W}}},
        {"size stripped", "<size=40>x</size>", {{"x", W}}},
        {"unknown tag stays", "a <tag> b", {{"a <tag> b", W}}},
        {"bad colour stays", "<color=nope>x</color>", {{"<color=nope>x</color>", W}}},
        {"unclosed colour runs to the end", "<color=red>x", {{"x", red}}},
        {"stray close stays", "x</color>", {{"x</color>", W}}},
        {"lone angle bracket", "3 < 4", {{"3 < 4", W}}},
        {"empty", "", {}},
    };
    for (auto& c : cases) {
        auto runs = RichText::Parse(c.text, W);
        // Both lists are indexed together below, so a differing count has to end the test first.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.name;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].second.r, 1e-6f) << c.name;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].second.g, 1e-6f) << c.name;
            EXPECT_NEAR(runs[i].color.b, c.runs[i].second.b, 1e-6f) << c.name;
            EXPECT_NEAR(runs[i].color.a, c.runs[i].second.a, 1e-6f) << c.name;
        }
    }
    EXPECT_EQ(RichText::Strip("<color=#FF5052>Moon:</color> <b>Episode</b> 2"), "Moon: Episode 2");
}

// The named red is opaque by itself, so 0.5 on the first run can only come from the base colour
// passed in.
TEST(TextMarkup, TagColourAlphaFollowsTheTextsAlpha) {
    auto runs = RichText::Parse("<color=red>x</color>y", {1, 1, 1, 0.5f});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
}

TEST(TextLayout, PreferredSizesWrapAndBestFit) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* text = QmTest::UiWorld::MakeRect("Label", &canvas->Object(), {0, 0}, {100, 100})->AddComponent<Text>();
    text->fontSize = 20;  // default measurer: 10 units per character, lines 24 apart
    text->text = "<color=red>abcd</color> efgh";
    // Tags take no width: "abcd efgh" is 9 characters at 10 units each.
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 90);
    EXPECT_EQ(text->Lines(100, 20), (std::vector<std::string>{"abcd efgh"}));
    EXPECT_EQ(text->Lines(60, 20), (std::vector<std::string>{"abcd", "efgh"}));
    // Preferred height depends on the current width, so the rectangle is narrowed first. At 60
    // wide the text wraps into two lines of 24, hence 48.
    text->GetRectTransform()->sizeDelta = {60, 100};
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 48);
    text->resizeTextForBestFit = true;
    text->minSize = 5;
    text->maxSize = 40;
    // One line of 9 characters fits 60 wide at 13 (58.5); two lines of 4 fit at 30 (60 wide, 72 high).
    EXPECT_FLOAT_EQ(text->FittedFontSize(), 30);
    DrawList list;
    AppendCanvases(list);
    ASSERT_EQ(list.Commands().size(), 1u);
    auto& cmd = list.Commands()[0];
    EXPECT_EQ(cmd.kind, DrawCommand::Kind::Text);
    EXPECT_FLOAT_EQ(cmd.fontSize, 30);
    // The rectangle is 60 wide around x 540, so it starts at 510. The command keeps the whole
    // rectangle, not the smaller area the glyphs take.
    EXPECT_EQ(cmd.rect, (Rect{510, 910, 60, 100}));
    ASSERT_EQ(cmd.runs.size(), 2u);
    EXPECT_EQ(cmd.runs[0].text, "abcd");
}

}  // namespace

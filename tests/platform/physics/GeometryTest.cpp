/*
 * Checks point containment and bounding rectangles for boxes, circles and polygons. Points on or
 * just beside an edge show that the border counts as inside, and the bounds are compared with a
 * small tolerance because turned shapes involve rounding.
 */
#include "platform/physics/Geometry.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

struct PointCase {
    Vec2 p;
    bool inside;
};

void ExpectContainment(const Shape& shape, std::initializer_list<PointCase> cases, const char* name) {
    for (const PointCase& c : cases)
        EXPECT_EQ(Contains(shape, c.p), c.inside) << name << " at (" << c.p.x << ", " << c.p.y << ")";
}

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

}  // namespace

TEST(GeometryTest, BoxContainmentAndBounds) {
    // Given as centre, size and angle, so it covers x from -1 to 3 and y from 0 to 2; the corner
    // (3, 2) is inside.
    BoxShape box{{1, 1}, {4, 2}, 0};
    ExpectContainment(box, {{{1, 1}, true}, {{3, 2}, true}, {{-1, 0}, true}, {{3.01f, 1}, false}, {{1, 2.01f}, false}}, "box");
    ExpectRect(box.Bounds(), {-1, 0, 4, 2});

    BoxShape turned{{0, 0}, {4, 2}, 90};  // now 2 wide and 4 tall
    ExpectContainment(turned, {{{0, 1.9f}, true}, {{1.9f, 0}, false}, {{0.9f, -1.9f}, true}}, "box turned 90");
    ExpectRect(turned.Bounds(), {-1, -2, 2, 4});

    // Its corners lie 1.41421 from the centre along the axes, and a point is inside while |x| +
    // |y| stays within that: 1.8 is out, though within the bounds, and 1.4 is in.
    BoxShape diamond{{0, 0}, {2, 2}, 45};
    ExpectContainment(diamond, {{{0, 1.4f}, true}, {{0.9f, 0.9f}, false}, {{0.7f, 0.7f}, true}}, "diamond");
    ExpectRect(diamond.Bounds(), {-1.41421f, -1.41421f, 2.82843f, 2.82843f});
}

TEST(GeometryTest, CircleContainmentAndBounds) {
    CircleShape circle{{2, 3}, 1};
    // From the centre, 0.71 both ways gives a squared distance of 1.0082, just outside the radius
    // of 1, while 0.7 gives 0.98.
    ExpectContainment(circle, {{{2, 3}, true}, {{3, 3}, true}, {{2.71f, 3.71f}, false}, {{2.7f, 3.7f}, true}}, "circle");
    ExpectRect(circle.Bounds(), {1, 2, 2, 2});
}

TEST(GeometryTest, ConcavePolygonInEitherWinding) {
    // A "U": two prongs joined at the bottom; the notch between them is outside.
    std::vector<Vec2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<Vec2> reversed(u.rbegin(), u.rend());
    for (const auto& pts : {u, reversed}) {
        PolygonShape poly{pts};
        ExpectContainment(poly,
                          {{{0.5f, 2.5f}, true},   // left prong
                           {{2.5f, 2.5f}, true},   // right prong
                           {{1.5f, 0.5f}, true},   // base
                           {{1.5f, 2}, false},     // the notch
                           {{1.5f, 1}, true},      // on the notch's bottom edge
                           {{0, 1.5f}, true},      // on the outer edge
                           {{3, 3}, true},         // a corner
                           {{-0.1f, 1}, false},
                           {{1.5f, 3.5f}, false}},
                          "U polygon");
        ExpectRect(poly.Bounds(), {0, 0, 3, 3});
    }
}

TEST(GeometryTest, DegeneratePolygonsEncloseNothing) {
    EXPECT_FALSE(Contains(PolygonShape{}, {0, 0}));
    // The point lies on the segment between the two corners, yet it is outside: the rule that
    // edges count needs a real polygon.
    EXPECT_FALSE(Contains(PolygonShape{{{0, 0}, {1, 1}}}, {0.5f, 0.5f}));
    ExpectRect(PolygonShape{}.Bounds(), {});
}

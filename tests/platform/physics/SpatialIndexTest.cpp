#include "platform/physics/SpatialIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace Platform;

namespace {

std::vector<int> At(const SpatialIndex& index, Vec2 p) {
    std::vector<int> ids;
    index.Query(p, ids);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST(SpatialIndexTest, OverlappingBoxesAreAllCandidates) {
    SpatialIndex index;
    ASSERT_TRUE(index.Insert(1, {0, 0, 4, 4}));
    ASSERT_TRUE(index.Insert(2, {2, 2, 4, 4}));
    ASSERT_TRUE(index.Insert(3, {10, 10, 1, 1}));
    struct Case { Vec2 p; std::vector<int> expected; };
    const Case cases[] = {
        {{1, 1}, {1}}, {{3, 3}, {1, 2}}, {{5, 5}, {2}}, {{4, 4}, {1, 2}},  // shared corner counts for both
        {{10.5f, 10.5f}, {3}}, {{8, 8}, {}}, {{-1, 0}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(At(index, c.p), c.expected) << c.p.x << ", " << c.p.y;
}

TEST(SpatialIndexTest, RemoveAndUpdate) {
    SpatialIndex index;
    for (int id = 0; id < 5; ++id) index.Insert(id, {static_cast<float>(id) * 2, 0, 1, 1});
    EXPECT_TRUE(index.Remove(2));
    EXPECT_FALSE(index.Remove(2));
    EXPECT_FALSE(index.Has(2));
    EXPECT_EQ(index.Count(), 4);
    EXPECT_EQ(At(index, {4.5f, 0.5f}), std::vector<int>{});

    EXPECT_TRUE(index.Update(4, {4, 0, 1, 1}));  // into the freed place
    EXPECT_EQ(At(index, {4.5f, 0.5f}), std::vector<int>{4});
    EXPECT_EQ(At(index, {8.5f, 0.5f}), std::vector<int>{});
    EXPECT_FALSE(index.Update(99, {0, 0, 1, 1}));
    EXPECT_EQ(index.BoundsOf(4), (Rect{4, 0, 1, 1}));

    // A removed id can come back.
    EXPECT_TRUE(index.Insert(2, {20, 20, 1, 1}));
    EXPECT_EQ(At(index, {20.5f, 20.5f}), std::vector<int>{2});
    index.Clear();
    EXPECT_EQ(index.Count(), 0);
    EXPECT_EQ(At(index, {0.5f, 0.5f}), std::vector<int>{});
}

TEST(SpatialIndexTest, RefusesDuplicatesAndNonFiniteBounds) {
    SpatialIndex index;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(index.Insert(1, {0, 0, 1, 1}));
    EXPECT_FALSE(index.Insert(1, {5, 5, 1, 1}));
    EXPECT_EQ(index.BoundsOf(1), (Rect{0, 0, 1, 1}));
    EXPECT_FALSE(index.Insert(2, {nan, 0, 1, 1}));
    EXPECT_FALSE(index.Update(1, {0, 0, std::numeric_limits<float>::infinity(), 1}));
    EXPECT_EQ(At(index, {0.5f, 0.5f}), std::vector<int>{1});
    // A negative size is the same box from the other corner.
    EXPECT_TRUE(index.Insert(3, {2, 2, -1, -1}));
    EXPECT_EQ(At(index, {1.5f, 1.5f}), std::vector<int>{3});
}

TEST(SpatialIndexTest, HugeBackgroundWithManySmallColliders) {
    SpatialIndex index;
    constexpr int background = 1000000;
    index.Insert(background, {0, 0, 100, 100});
    int next = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) index.Insert(next++, {x * 2.0f, y * 2.0f, 0.5f, 0.5f});
    EXPECT_LE(index.Height(), 24) << "rows inserted in order must not make a list";

    EXPECT_EQ(At(index, {20.25f, 30.25f}), (std::vector<int>{15 * 50 + 10, background}));
    EXPECT_EQ(At(index, {21.25f, 30.25f}), std::vector<int>{background});
    EXPECT_EQ(At(index, {150, 50}), std::vector<int>{});

    std::vector<int> area;
    index.Query(Rect{0, 0, 2.1f, 2.1f}, area);
    std::sort(area.begin(), area.end());
    EXPECT_EQ(area, (std::vector<int>{0, 1, 50, 51, background}));
}

TEST(SpatialIndexTest, StaysExactThroughRandomChurn) {
    // The tree must agree with a brute-force scan after inserts, moves and removals.
    SpatialIndex index;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0, 100), size(0.1f, 20);
    std::vector<Rect> boxes(300);
    std::vector<bool> alive(boxes.size(), false);
    for (int step = 0; step < 3000; ++step) {
        int id = static_cast<int>(rng() % boxes.size());
        Rect r{pos(rng), pos(rng), size(rng), size(rng)};
        if (!alive[id]) {
            ASSERT_TRUE(index.Insert(id, r));
            boxes[id] = r;
            alive[id] = true;
        } else if (rng() % 3 == 0) {
            ASSERT_TRUE(index.Remove(id));
            alive[id] = false;
        } else {
            ASSERT_TRUE(index.Update(id, r));
            boxes[id] = r;
        }
    }
    for (int q = 0; q < 500; ++q) {
        Vec2 p{pos(rng), pos(rng)};
        std::vector<int> expected;
        for (size_t id = 0; id < boxes.size(); ++id)
            if (alive[id] && boxes[id].Contains(p)) expected.push_back(static_cast<int>(id));
        ASSERT_EQ(At(index, p), expected);
    }
    EXPECT_LE(index.Height(), 4 * std::log2(static_cast<float>(index.Count()) + 1) + 2);
}

TEST(SpatialIndexTest, ForEachAtStopsWhenAsked) {
    SpatialIndex index;
    for (int id = 0; id < 10; ++id) index.Insert(id, {0, 0, 1, 1});
    int visited = 0;
    index.ForEachAt({0.5f, 0.5f}, [&](int) { return ++visited < 3; });
    EXPECT_EQ(visited, 3);
}

/*
 * Exercises an index from integer ids to rectangles, which answers point and area queries. Small
 * fixed layouts pin down the edge rules, the refusals and the early stop. Random layouts run the
 * same inserts, moves and removals on the index and on a plain container, then compare queries
 * with a scan of that container. Seeds are fixed, so a failing run can be repeated.
 */
#include "platform/physics/SpatialIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

using namespace Platform;

namespace {

// Sorts the hits, so callers compare sets and must write expected ids in ascending order. Tests of
// the visiting order use ForEachAt directly.
std::vector<int> At(const SpatialIndex& index, Vec2 p) {
    std::vector<int> ids;
    index.Query(p, ids);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

// Box 1 spans 0 to 4 and box 2 spans 2 to 6. The point (4, 4) is box 1's high corner, so edges
// count as inside, and (8, 8) falls in the gap before box 3.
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
    // Boxes start at x = 0, 2, 4, 6 and 8, so id 2 covers 4 to 5 and is the one that x = 4.5 would
    // hit.
    for (int id = 0; id < 5; ++id) index.Insert(id, {static_cast<float>(id) * 2, 0, 1, 1});
    EXPECT_TRUE(index.Remove(2));
    EXPECT_FALSE(index.Remove(2));
    EXPECT_FALSE(index.Has(2));
    EXPECT_EQ(index.Count(), 4);
    EXPECT_EQ(At(index, {4.5f, 0.5f}), std::vector<int>{});

    EXPECT_TRUE(index.Update(4, {4, 0, 1, 1}));  // into the freed place
    EXPECT_EQ(At(index, {4.5f, 0.5f}), std::vector<int>{4});
    // The old place of id 4, from 8 to 9, must be empty after the move.
    EXPECT_EQ(At(index, {8.5f, 0.5f}), std::vector<int>{});
    // Update does not add an unknown id; it reports false.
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
    // A refused insert leaves the stored bounds as they were.
    EXPECT_EQ(index.BoundsOf(1), (Rect{0, 0, 1, 1}));
    EXPECT_FALSE(index.Insert(2, {nan, 0, 1, 1}));
    EXPECT_FALSE(index.Update(1, {0, 0, std::numeric_limits<float>::infinity(), 1}));
    // Still a hit, so the refused infinite update did not disturb box 1 either.
    EXPECT_EQ(At(index, {0.5f, 0.5f}), std::vector<int>{1});
    // A negative size is the same box from the other corner.
    EXPECT_TRUE(index.Insert(3, {2, 2, -1, -1}));
    // From (2, 2) with size -1 the box spans 1 to 2 on both axes.
    EXPECT_EQ(At(index, {1.5f, 1.5f}), std::vector<int>{3});
}

TEST(SpatialIndexTest, HugeBackgroundWithManySmallColliders) {
    SpatialIndex index;
    constexpr int background = 1000000;
    index.Insert(background, {0, 0, 100, 100});
    int next = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) index.Insert(next++, {x * 2.0f, y * 2.0f, 0.5f, 0.5f});
    // There are 2501 boxes and log2 of that is about 11.3, so 24 allows roughly twice a balanced
    // depth.
    EXPECT_LE(index.Height(), 24) << "rows inserted in order must not make a list";

    // Ids run row by row, so column 10 of row 15 is 15 * 50 + 10 = 760. Small boxes are 0.5 wide
    // at a spacing of 2, which leaves x = 21.25 in a gap where only the background answers.
    EXPECT_EQ(At(index, {20.25f, 30.25f}), (std::vector<int>{15 * 50 + 10, background}));
    EXPECT_EQ(At(index, {21.25f, 30.25f}), std::vector<int>{background});
    EXPECT_EQ(At(index, {150, 50}), std::vector<int>{});

    std::vector<int> area;
    // The area reaches just past 2.0, where the second column and row begin, so it takes in a 2 by
    // 2 block of small boxes.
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
        // An absent id is inserted; a present one is removed about one time in three and moved
        // otherwise. A removed id keeps its old rectangle in boxes, so the scan below must look at
        // alive first.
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
    // With 255 boxes left the limit would be 4 * 8 + 2 = 34, so churn may loosen the tree but not
    // let it degrade into a list.
    EXPECT_LE(index.Height(), 4 * std::log2(static_cast<float>(index.Count()) + 1) + 2);
}

TEST(SpatialIndexTest, ForEachAtStopsWhenAsked) {
    SpatialIndex index;
    for (int id = 0; id < 10; ++id) index.Insert(id, {0, 0, 1, 1});
    int visited = 0;
    // The callback returns whether to go on: true for the first two boxes, false at the third.
    index.ForEachAt({0.5f, 0.5f}, [&](int) { return ++visited < 3; });
    EXPECT_EQ(visited, 3);
}

// Candidates come out from the highest id down through every list a query reads: crowded cells
// (boxes beyond a cell's block), large props, huge boxes, ids inserted out of order and moved.
TEST(SpatialIndexTest, ForEachAtGoesFromTheHighestIdDown) {
    SpatialIndex index;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(0, 60), size(0.1f, 2), near(4, 6);
    std::map<int, Rect> boxes;
    std::vector<int> ids(3000);
    // 7 and 3001 share no factor, so the ids are distinct values from 0 to 3000, with 2994 left
    // out. A repeated id would make the insert below fail.
    for (int i = 0; i < 3000; ++i) ids[i] = i * 7 % 3001;
    std::shuffle(ids.begin(), ids.end(), rng);
    for (int id : ids) {
        Rect r = id % 97 == 0 ? Rect{pos(rng), pos(rng), 25, 20}
                 : id % 5 == 0 ? Rect{near(rng), near(rng), size(rng), size(rng)}  // a crowd
                               : Rect{pos(rng), pos(rng), size(rng), size(rng)};
        ASSERT_TRUE(index.Insert(id, r));
        boxes[id] = r;
    }
    // Covers the whole area under the lowest id, so it has to come last at each probed point.
    ASSERT_TRUE(index.Insert(-5, {-1000, -1000, 5000, 5000}));
    boxes[-5] = {-1000, -1000, 5000, 5000};
    for (int k = 0; k < 300; ++k) {
        int id = ids[k];
        Rect r{near(rng), near(rng), size(rng), size(rng)};
        ASSERT_TRUE(index.Update(id, r));
        boxes[id] = r;
    }
    // Odd rounds probe the crowd between 4 and 6, even rounds the wider area.
    for (int q = 0; q < 400; ++q) {
        Vec2 p = q % 2 ? Vec2{near(rng), near(rng)} : Vec2{pos(rng), pos(rng)};
        std::vector<int> expected, got;
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
            if (it->second.Contains(p)) expected.push_back(it->first);
        // The hits are deliberately left unsorted, since their order is what is being tested.
        index.ForEachAt(p, [&](int id) { got.push_back(id); return true; });
        ASSERT_EQ(got, expected) << p.x << ", " << p.y;
    }
}

namespace {

// Boxes of a level at the same density at every count: a background, a few large props, many
// small objects; then a round of moves and removals.
struct Level {
    // Indexed by id; id 0 is the background.
    std::vector<Rect> boxes;
    std::vector<bool> alive;
};

// Builds the boxes, inserts them, then changes up to a tenth of them and returns the matching
// record. The side grows with the square root of count, which keeps the density: about 31.6 for
// 1000 boxes and 316 for 100000.
Level FillLevel(SpatialIndex& index, int count, std::mt19937& rng) {
    float side = 100.0f * std::sqrt(static_cast<float>(count) / 10000.0f);
    std::uniform_real_distribution<float> unit(0, 1);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    auto box = [&](int i) {
        float w = i % 100 == 0 ? in(10, 30) : (i % 10 == 0 ? in(2, 6) : in(0.2f, 1.5f));
        float h = w * in(0.5f, 1.5f);
        // Low corners start as far out as -w and -h, so boxes can hang over the border of the
        // level.
        return Rect{in(-w, side), in(-h, side), w, h};
    };
    Level level;
    level.boxes.push_back({0, 0, side, side});
    for (int i = 1; i < count; ++i) level.boxes.push_back(box(i));
    level.alive.assign(level.boxes.size(), true);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void.
    for (size_t id = 0; id < level.boxes.size(); ++id) EXPECT_TRUE(index.Insert(static_cast<int>(id), level.boxes[id]));
    for (int step = 0; step < count / 10; ++step) {
        // Starting at 1 keeps the background from being moved or removed.
        int id = 1 + static_cast<int>(rng() % (level.boxes.size() - 1));
        if (!level.alive[id]) continue;
        if (step % 4 == 0) {
            EXPECT_TRUE(index.Remove(id));
            level.alive[id] = false;
        } else {
            level.boxes[id] = box(id);
            EXPECT_TRUE(index.Update(id, level.boxes[id]));
        }
    }
    return level;
}

class IndexAgreesWithScan : public ::testing::TestWithParam<int> {};

TEST_P(IndexAgreesWithScan, AtManyRandomPoints) {
    SpatialIndex index;
    std::mt19937 rng(GetParam());
    Level level = FillLevel(index, GetParam(), rng);
    // Must stay the same formula as in FillLevel, or the points would no longer cover the level.
    float side = 100.0f * std::sqrt(static_cast<float>(GetParam()) / 10000.0f);
    std::uniform_real_distribution<float> where(-2, side + 2);
    for (int q = 0; q < 300; ++q) {
        Vec2 p{where(rng), where(rng)};
        std::vector<int> expected;
        for (size_t id = 0; id < level.boxes.size(); ++id)
            if (level.alive[id] && level.boxes[id].Contains(p)) expected.push_back(static_cast<int>(id));
        ASSERT_EQ(At(index, p), expected) << p.x << ", " << p.y;
    }
    EXPECT_EQ(index.Count(), static_cast<int>(std::count(level.alive.begin(), level.alive.end(), true)));
}

INSTANTIATE_TEST_SUITE_P(SpatialIndexTest, IndexAgreesWithScan, ::testing::Values(1000, 100000),
                         [](const auto& info) { return std::to_string(info.param) + "Colliders"; });

}  // namespace

TEST(SpatialIndexTest, BoxGrowingFromAFixedLowCorner) {
    SpatialIndex index;
    for (int id = 1; id < 40; ++id) index.Insert(id, {id * 3.0f, 0, 1, 1});
    ASSERT_TRUE(index.Insert(0, {0, 0, 1, 1}));
    for (float size : {2.0f, 5.0f, 50.0f, 200.0f}) {
        ASSERT_TRUE(index.Update(0, {0, 0, size, size}));
        EXPECT_EQ(index.BoundsOf(0), (Rect{0, 0, size, size}));
        // The probe lies outside the previous size, for example at 4.5 after a box of side 2, so
        // only updated bounds can find it.
        std::vector<int> near = At(index, {size * 0.9f, size * 0.9f});
        EXPECT_TRUE(std::find(near.begin(), near.end(), 0) != near.end()) << size;
    }
    ASSERT_TRUE(index.Update(0, {0, 0, 1, 1}));  // and shrinking back
    EXPECT_EQ(At(index, {100, 100}), std::vector<int>{});
}

// The index stays exact through its own re-layouts: when most boxes go, when boxes move far out
// of the area it was laid out for, when moves leave many stale slots behind, and for area
// queries over boxes that several cells hold.
#include "platform/physics/SpatialIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace Platform;

namespace {

struct Mirror {
    SpatialIndex index;
    std::map<int, Rect> boxes;

    void Insert(int id, Rect r) {
        ASSERT_TRUE(index.Insert(id, r));
        boxes[id] = r;
    }
    void Update(int id, Rect r) {
        ASSERT_TRUE(index.Update(id, r));
        boxes[id] = r;
    }
    void Remove(int id) {
        ASSERT_TRUE(index.Remove(id));
        boxes.erase(id);
    }
    std::vector<int> At(Vec2 p) const {
        std::vector<int> ids;
        index.Query(p, ids);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int> ScanAt(Vec2 p) const {
        std::vector<int> ids;
        for (auto& [id, r] : boxes)
            if (r.Contains(p)) ids.push_back(id);
        return ids;
    }
    std::vector<int> In(Rect area) const {
        std::vector<int> ids;
        index.Query(area, ids);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int> ScanIn(Rect area) const {
        std::vector<int> ids;
        for (auto& [id, r] : boxes)
            if (r.Overlaps(area)) ids.push_back(id);
        return ids;
    }
    // Points on and around the boxes' corners, where a cell boundary error would show first.
    void ExpectExact(std::mt19937& rng, Rect world, int points) {
        std::uniform_real_distribution<float> x(world.x, world.x + world.width), y(world.y, world.y + world.height);
        for (int q = 0; q < points; ++q) {
            Vec2 p{x(rng), y(rng)};
            ASSERT_EQ(At(p), ScanAt(p)) << p.x << ", " << p.y;
        }
        int corners = 0;
        for (auto& [id, r] : boxes) {
            if (++corners > 200) break;
            for (Vec2 p : {r.Min(), r.Max(), Vec2{r.x, r.y + r.height}, r.Center()}) ASSERT_EQ(At(p), ScanAt(p)) << id;
        }
    }
};

Rect RandomBox(std::mt19937& rng, float side, float maxSize) {
    std::uniform_real_distribution<float> pos(0, side), size(0.05f, maxSize);
    return {pos(rng), pos(rng), size(rng), size(rng)};
}

}  // namespace

TEST(SpatialIndexLayout, MostBoxesGoingAway) {
    Mirror m;
    std::mt19937 rng(3);
    for (int id = 0; id < 5000; ++id) m.Insert(id, RandomBox(rng, 70, 2));
    for (int id = 0; id < 5000; ++id)
        if (id % 10 != 0) m.Remove(id);
    m.ExpectExact(rng, {-1, -1, 72, 72}, 400);
}

TEST(SpatialIndexLayout, BoxesMovingFarOutOfTheArea) {
    Mirror m;
    std::mt19937 rng(4);
    for (int id = 0; id < 2000; ++id) m.Insert(id, RandomBox(rng, 50, 3));
    // Half of them move to a far corner, bit by bit, as a level's props might slide away.
    for (int id = 0; id < 1000; ++id) {
        Rect r = m.boxes[id];
        m.Update(id, {r.x + 5000, r.y - 3000, r.width, r.height});
    }
    m.ExpectExact(rng, {-1, -1, 52, 52}, 300);
    m.ExpectExact(rng, {4999, -3001, 52, 52}, 300);
    // And a huge box that covers both places.
    m.Insert(99999, {-10, -4000, 6000, 4100});
    m.ExpectExact(rng, {-20, -4010, 6020, 4120}, 300);
}

TEST(SpatialIndexLayout, ManyMovesWithinTheArea) {
    Mirror m;
    std::mt19937 rng(5);
    for (int id = 0; id < 3000; ++id) m.Insert(id, RandomBox(rng, 60, 4));
    for (int round = 0; round < 10; ++round)
        for (int id = round % 2; id < 3000; id += 2) m.Update(id, RandomBox(rng, 60, round % 3 == 0 ? 12 : 4));
    m.ExpectExact(rng, {-1, -1, 75, 75}, 400);
}

TEST(SpatialIndexLayout, AreaQueriesNameEachBoxOnce) {
    Mirror m;
    std::mt19937 rng(6);
    for (int id = 0; id < 3000; ++id) m.Insert(id, RandomBox(rng, 80, id % 50 == 0 ? 30 : 3));
    m.Insert(5000, {0, 0, 80, 80});
    std::uniform_real_distribution<float> pos(-5, 85), size(0, 25);
    for (int q = 0; q < 200; ++q) {
        Rect area{pos(rng), pos(rng), size(rng), size(rng)};
        ASSERT_EQ(m.In(area), m.ScanIn(area)) << area.x << ", " << area.y << " " << area.width << " x " << area.height;
    }
}

TEST(SpatialIndexLayout, FarAndHugeCoordinatesStayFinite) {
    Mirror m;
    std::mt19937 rng(7);
    for (int id = 0; id < 100; ++id) m.Insert(id, RandomBox(rng, 10, 1));
    m.Insert(200, {1e30f, -1e30f, 1e29f, 1e29f});
    m.Insert(201, {-3e38f, -3e38f, 3e38f, 3e38f});  // its far corner is at the edge of float range
    m.Insert(202, {0, 0, 0, 0});
    m.ExpectExact(rng, {-1, -1, 12, 12}, 200);
    EXPECT_EQ(m.At({1.05e30f, -0.95e30f}), std::vector<int>{200});
    EXPECT_EQ(m.At({-1e38f, -1e38f}), std::vector<int>{201});
}

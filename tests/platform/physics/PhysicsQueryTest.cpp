/*
 * Checks 2D point queries against real scene objects and colliders. A table of cases builds a
 * fresh world per case, syncs the physics world by hand and compares the ordered hits with a list
 * of names. The single tests keep a world or engine going through changes and query again, so they
 * pin down which changes show at once and which are checked after a sync or a step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {
struct Spec {
    const char* name;
    int kind;  // 0 box, 1 circle, 2 polygon
    Vec3 position;
    int layer = 0;
    bool enabled = true;
};

struct QueryCase {
    const char* name;
    std::vector<Spec> colliders;
    Vec2 point;
    // Bit n selects layer n, so 1 << 5 lets through only layer 5.
    int layerMask;
    std::string expected;  // names of the hits, in order, joined by ","
};

class PointQueries : public ::testing::TestWithParam<QueryCase> {};

TEST_P(PointQueries, ReturnHitsInOrder) {
    QmTest::TestWorld world;
    for (const Spec& s : GetParam().colliders) {
        auto* o = SceneObject::Create(s.name);
        o->GetTransform().SetLocalPosition(s.position);
        o->SetLayer(s.layer);
        Collider2D* c = nullptr;
        if (s.kind == 0) c = o->AddComponent<BoxCollider2D>();
        else if (s.kind == 1) c = o->AddComponent<CircleCollider2D>();
        else {
            auto* p = o->AddComponent<PolygonCollider2D>();
            // At height y the right edge is at x = (1 - y) / 2. The point (0.9, 0.9) is therefore
            // inside the bounding box but outside the triangle, whose edge is at 0.05 there.
            p->points = {{-1, -1}, {1, -1}, {0, 1}};
            c = p;
        }
        c->SetEnabled(s.enabled);
    }
    // No frame runs in this test, so the sync has to be asked for before the first query.
    Physics2D::SyncTransforms();
    std::string got;
    for (Collider2D* c : Physics2D::OverlapPointAll(GetParam().point, GetParam().layerMask))
        got += (got.empty() ? "" : ",") + c->Name();
    EXPECT_EQ(got, GetParam().expected);
    Collider2D* first = Physics2D::OverlapPoint(GetParam().point, GetParam().layerMask);
    // The single query must agree with the head of the list: "b,a" is cut to "b". Without a comma,
    // find gives npos and substr keeps the whole string.
    EXPECT_EQ(first ? first->Name() : "", got.substr(0, got.find(',')));
}

// At equal z the collider created later comes first, while a lower z beats creation order. Layer
// 31 is the sign bit of an int mask, so its cases catch code that takes a negative mask for an
// empty one.
INSTANTIATE_TEST_SUITE_P(Physics2D, PointQueries, ::testing::Values(
    QueryCase{"Miss", {{"a", 0, {0, 0}}}, {3, 3}, Physics2D::AllLayers, ""},
    QueryCase{"OverlappingLaterOnTop", {{"a", 0, {0, 0}}, {"b", 1, {0.2f, 0}}}, {0.1f, 0}, Physics2D::AllLayers, "b,a"},
    QueryCase{"NearerZFirst", {{"near", 0, {0, 0, -1}}, {"far", 0, {0, 0, 2}}}, {0, 0}, Physics2D::AllLayers, "near,far"},
    QueryCase{"DisabledIsIgnored", {{"a", 0, {0, 0}}, {"off", 0, {0, 0}, 0, false}}, {0, 0}, Physics2D::AllLayers, "a"},
    QueryCase{"LayerMaskFilters", {{"ui", 0, {0, 0}, 5}, {"world", 0, {0, 0}, 0}}, {0, 0}, 1 << 5, "ui"},
    QueryCase{"PolygonExactShape", {{"tri", 2, {0, 0}}}, {0.9f, 0.9f}, Physics2D::AllLayers, ""},
    QueryCase{"PolygonInside", {{"tri", 2, {0, 0}}}, {0, 0}, Physics2D::AllLayers, "tri"},
    QueryCase{"Layer31InAllLayers", {{"world", 0, {0, 0}, 0}, {"top", 0, {0, 0}, 31}}, {0, 0}, Physics2D::AllLayers, "top,world"},
    QueryCase{"Layer31Alone", {{"top", 0, {0, 0}, 31}, {"world", 0, {0, 0}, 0}}, {0, 0}, 1 << 31, "top"},
    QueryCase{"Layer31MaskedOut", {{"top", 0, {0, 0}, 31}, {"world", 0, {0, 0}, 0}}, {0, 0}, ~(1 << 31), "world"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Physics2D, FollowsTransformsDeactivationAndDestruction) {
    QmTest::TestWorld world;
    auto* parent = SceneObject::Create("parent");
    auto* o = SceneObject::Create("box", parent);
    auto* box = o->AddComponent<BoxCollider2D>();
    // Half extents are 1 and 0.5. After the parent's quarter turn they swap, so (0, 0.9) is inside
    // and (0.9, 0) is outside.
    box->size = {2, 1};
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});  // the box now stands upright
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.9f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), nullptr);

    parent->GetTransform().SetLocalPosition({10, 0, 0});
    world.Step();  // the next frame's first query follows the move
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0.9f}), box);

    // Neither a sync nor a step follows here: switching the parent off and on must show in the
    // very next query.
    parent->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), box);
    Destroy(parent);
    world.Step();
    EXPECT_EQ(Physics2D::ColliderCount(), 0);
}
}  // namespace

namespace {
TEST(Physics2D, ColliderGrowingFromAFixedLowCornerIsFoundNextFrame) {
    QmTest::TestWorld world;
    for (int i = 0; i < 30; ++i) SceneObject::Create("pebble")->AddComponent<CircleCollider2D>()->offset = {i * 2.0f + 3, 0};
    auto* box = SceneObject::Create("growing")->AddComponent<BoxCollider2D>();
    box->offset = {0.5f, 0.5f};
    world.Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.9f}), box);
    for (float size : {3.0f, 10.0f, 80.0f}) {
        // Each probe lies beyond the previous box: 2.85, 9.5, then 76. Bounds left over from the
        // step before would miss it, even though the low corner is unchanged.
        box->size = {size, size};
        box->offset = {size / 2, size / 2};  // the low corner stays at the origin
        world.Step();
        EXPECT_EQ(Physics2D::OverlapPoint({size * 0.95f, size * 0.95f}), box) << size;
    }
}
}  // namespace

namespace {
TEST(Physics2D, ANewEngineInTheSamePlaceStartsWithAFreshSync) {
    // Engines made one after another in the same storage share an address, and both reach frame 1.
    std::optional<Engine> engine;
    auto frame = [&](Vec2 offset) {
        auto* box = SceneObject::Create("box")->AddComponent<BoxCollider2D>();
        box->offset = offset;  // moved after it joined the physics world
        engine->Tick(1.0 / 60);
        return Physics2D::OverlapPoint(offset) == box;
    };
    engine.emplace();
    EXPECT_TRUE(frame({5, 5}));
    engine.reset();
    engine.emplace();
    // A sync mark left by the first engine at frame 1 would make this one skip its sync, and the
    // late offset would go unseen.
    EXPECT_TRUE(frame({9, 9}));
    engine.reset();
}
}  // namespace

/*
 * Runs a follower along a square or straight path in a stepped test world and checks the distance
 * it covers. The parameterised test builds the path, assigns it to a walker, steps the world and
 * then compares percent, position and the number of end events. A separate test places a follower
 * directly, without stepping. Points are set before Rebuild, and the follower gets its spline
 * before it is moved or stepped.
 */
#include <gtest/gtest.h>

#include "platform/anim/SplineFollower.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {
struct FollowCase {
    const char* name;
    bool closed;
    float speed;
    double seconds;
    float expectedPercent;
    int endEvents;
};

class SplineFollowerPaths : public ::testing::TestWithParam<FollowCase> {};

// A square path of side 10: 40 units around when closed, 30 along when open.
TEST_P(SplineFollowerPaths, MovesAtFollowSpeed) {
    QmTest::TestWorld world(0.1);
    const FollowCase& c = GetParam();
    auto* path = SceneObject::Create("path")->AddComponent<SplineComputer>();
    path->type = SplineType::Linear;
    path->closed = c.closed;
    path->points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    path->Rebuild();
    auto* walker = SceneObject::Create("walker")->AddComponent<SplineFollower>();
    walker->spline = path;
    walker->followSpeed = c.speed;
    int ends = 0;
    auto sub = walker->EndReached.Add([&] { ++ends; });
    world.Step();  // Start places it at 0, then the first step moves it
    // One step of 0.1 s has already moved the walker, so it is taken off the total time.
    world.StepSeconds(c.seconds - 0.1);
    EXPECT_NEAR(walker->GetPercent(), c.expectedPercent, 1e-3);
    // The place is evaluated from the walker's own percent, so this checks that transform and
    // percent agree; the percent itself is checked above.
    Vec3 expected = path->EvaluateWorld(walker->GetPercent());
    EXPECT_NEAR(walker->GetTransform().Position().x, expected.x, 1e-3);
    EXPECT_EQ(ends, c.endEvents);
}

INSTANTIATE_TEST_SUITE_P(SplineFollower, SplineFollowerPaths, ::testing::Values(
    FollowCase{"ClosedWrapsAround", true, 10, 5, 0.25f, 0},    // 50 units on a 40 loop
    FollowCase{"OpenStopsAtItsEnd", false, 10, 5, 1.0f, 1},    // 50 units on a 30 path
    FollowCase{"BackwardsWrapsOnClosed", true, -10, 1, 0.75f, 0},
    FollowCase{"HalfWayOpen", false, 10, 1.5, 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplineFollower, SetPercentPlacesAtOnce) {
    QmTest::TestWorld world;
    auto* path = SceneObject::Create("path")->AddComponent<SplineComputer>();
    path->type = SplineType::Linear;
    path->points = {{0, 0}, {10, 0}};
    // The path's transform shifts its local middle (5, 0) to (10, 5) in the world.
    path->GetTransform().SetLocalPosition({5, 5, 0});
    path->Rebuild();
    auto* walker = SceneObject::Create("walker")->AddComponent<SplineFollower>();
    walker->spline = path;
    // The world is not stepped after this, so SetPercent itself has to move the transform.
    walker->SetPercent(0.5f);
    EXPECT_NEAR(walker->GetTransform().Position().x, 10, 1e-4);
    EXPECT_NEAR(walker->GetTransform().Position().y, 5, 1e-4);
}
}  // namespace

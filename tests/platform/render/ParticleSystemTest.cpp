/*
 * Drives a particle system by world steps, by Simulate and by Emit, then checks counts, motion and
 * play state. The tests share one setup with a rate of 60 and a lifetime of 0.5, from which their
 * expected numbers follow.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

ParticleSystem* MakeSystem() {
    auto* ps = SceneObject::Create("Fx")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 60;
    ps->startLifetime = 0.5f;
    return ps;
}

TEST(ParticleSystem, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    QmTest::TestWorld world(0.1);
    auto* ps = MakeSystem();
    EXPECT_TRUE(ps->IsPlaying());  // plays when enabled
    world.Step(4);                 // 0.4 s at 60 per second
    // 0.4 * 60 = 24, and none has yet reached its lifetime of 0.5 s.
    EXPECT_EQ(ps->ParticleCount(), 24);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    // Stopping ends emission only; living particles play out, and 0.6 s more outlasts them.
    EXPECT_TRUE(ps->IsAlive());
    world.Step(6);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, EmitWorksWhileStoppedAndRespectsTheCap) {
    QmTest::TestWorld world;
    auto* ps = MakeSystem();
    ps->Stop();
    ps->maxParticles = 5;
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), 3);
    ps->Emit(10);
    // Of the ten requested, only two fit under the cap of 5.
    EXPECT_EQ(ps->ParticleCount(), 5);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST(ParticleSystem, GravityAndSpeedMoveParticles) {
    QmTest::TestWorld world(0.1);
    auto* ps = MakeSystem();
    // Keeps the rate from adding particles, so index 0 is the emitted one.
    ps->Stop();
    ps->spreadAngle = 0;  // straight up
    ps->startSpeed = 2;
    ps->gravityModifier = 1;
    ps->startLifetime = 10;
    ps->Emit(1);
    ps->Simulate(0.5f);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.position.x, 0, 1e-4);
    EXPECT_NEAR(p.velocity.y, 2 - 9.81f * 0.5f, 1e-4);
    EXPECT_NEAR(p.remainingLifetime, 9.5f, 1e-4);
}

TEST(ParticleSystem, NonLoopingStopsAfterItsDuration) {
    QmTest::TestWorld world(0.1);
    auto* ps = MakeSystem();
    ps->loop = false;
    ps->duration = 0.3f;
    world.Step(5);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    std::vector<Vec3> runs[2];
    for (auto& run : runs) {
        QmTest::TestWorld world(0.1, 77);
        auto* ps = MakeSystem();
        world.Step(3);
        for (auto& p : ps->Particles()) run.push_back(p.position);
    }
    // Two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace

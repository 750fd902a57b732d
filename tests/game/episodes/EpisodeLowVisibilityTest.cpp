// The smoke of a low-visibility episode on the "Meadow" fixture's first episode: its rhythm
// against running play, its animators and announcements, and the remote configuration text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../fixtures/FlowWorld.h"
#include "EpisodeWorld.h"
#include "game/core/GamePorts.h"
#include "game/episodes/EpisodeLowVisibility.h"
#include "game/episodes/LowVisibilityGeysers.h"
#include "game/episodes/LowVisibilityManager.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Log.h"
#include "platform/services/StateDump.h"

using namespace Quillmere;
using QmTest::EpisodeWorld;

namespace {

// Fixture for the smoke tests: an episode world whose animators share one controller, plus a list
// of every state change announced since the smoke was added. Tests call LoadWithSmoke, step the
// world, then compare the smoke's own state with the animators and the list.
class SmokeWorld : public EpisodeWorld {
public:
    SmokeWorld() {
        // The remote record is static and outlives a world, so it is reset here and again in the
        // destructor. Without that, one test's ActiveTime or Enabled would change the rhythm of
        // the next.
        LowVisibilityManager::ResetRemoteData();
        Platform::AnimatorParameter activated;
        activated.name = "Activated";
        activated.type = Platform::AnimatorParameterType::Bool;
        controller.parameters.push_back(activated);
        Platform::AnimatorState idle;
        idle.name = "Idle";
        controller.layers.emplace_back();
        controller.layers[0].states.push_back(idle);
        controller.layers[0].defaultState = "Idle";
    }
    ~SmokeWorld() {
        GamePorts::Reset();
        LowVisibilityManager::ResetRemoteData();
    }
    // Loads the episode and puts the smoke on its root, with a main animator and two puffs.
    EpisodeLowVisibility* LoadWithSmoke() {
        // A null return means play did not start within the steps Load allows; callers must stop
        // there with ASSERT_NE.
        if (!Load(std::make_shared<CarrierData>()) || !episode()) return nullptr;
        auto* smoke = episode()->Object().AddComponent<EpisodeLowVisibility>();
        smoke->SmokeAnimator = AddAnimator("Smoke");
        for (const char* puff : {"Puff1", "Puff2"}) smoke->Smokes.push_back(AddAnimator(puff));
        // Subscribed before the first frame, so an announcement made on that frame would be listed
        // too.
        subscriptions += EventsManager::Instance()->LowVisibilityStateChanged.Add([this](bool on) { announced.push_back(on); });
        world().Step();  // its first frame
        return smoke;
    }
    Platform::Animator* AddAnimator(const char* name) {
        auto* o = Platform::SceneObject::Create(name);
        auto* a = o->AddComponent<Platform::Animator>();
        // Takes the address of the member, so this world must stay in place while its animators
        // are in use.
        a->controller = &controller;
        animators.push_back(a);
        return a;
    }
    // Whether every animator shows the smoke as on.
    bool AnimatorsShow(bool on) const {
        // Stops at the first animator that disagrees. With no animators it returns true for either
        // value, so it proves something only after LoadWithSmoke.
        for (auto* a : animators)
            if (a->GetBool("Activated") != on) return false;
        return true;
    }
    Platform::AnimatorController controller;
    std::vector<Platform::Animator*> animators;
    std::vector<bool> announced;
    // Declared after the list, so it is destroyed before it: the handler writes to that list.
    Platform::SubscriptionBag subscriptions;
};

}  // namespace

// Follows the default rhythm through one full cycle: 10 seconds clear, 40 smoky, 30 clear, then
// smoky again. The first frame has already taken a little off the 10, which is why the text starts
// at 00:09.
TEST(EpisodeLowVisibility, TheFirstSmokeComesAfterTenSecondsOfPlayAndThenCountsDownFromForty) {
    SmokeWorld w;
    auto log = std::make_shared<Platform::MemoryLogSink>();
    Platform::Log::AddSink(log);
    EpisodeLowVisibility* smoke = w.LoadWithSmoke();
    ASSERT_NE(smoke, nullptr);
    ASSERT_TRUE(LevelManager::IsGameRunning());
    EXPECT_EQ(w.episode()->EpisodeLowVisibility(), smoke);
    EXPECT_FALSE(smoke->isSmokeActivated());
    EXPECT_EQ(smoke->timerText(), "00:09");

    // The two steps, 9.8 and 0.4, land on either side of the 10-second mark, so the switch is
    // pinned without depending on the exact frame.
    w.world().StepSeconds(9.8);
    EXPECT_FALSE(smoke->isSmokeActivated());
    EXPECT_TRUE(w.AnimatorsShow(false));
    w.world().StepSeconds(0.4);
    EXPECT_TRUE(smoke->isSmokeActivated());
    EXPECT_TRUE(w.AnimatorsShow(true));
    EXPECT_EQ(w.announced, std::vector<bool>{true});
    EXPECT_TRUE(log->Contains("Visibility changed"));
    EXPECT_EQ(smoke->timerText().substr(0, 4), "00:3");  // 39.x seconds: whole seconds, truncated
    EXPECT_GT(smoke->timer(), 39.5f);
    auto dumped = Platform::StateDump::Produce("episode", nullptr)["smoke"];
    EXPECT_EQ(dumped["on"], true);
    EXPECT_EQ(dumped["timer"], smoke->timerText());

    // Smoky for 40 seconds, then clear for 30, then smoky again.
    struct Phase { double seconds; bool smoky; const char* text; };
    // The loop starts with about 39.8 seconds left. After 20 more 19.8 remain, shown as 00:19; the
    // next 20 overrun by 0.2 and leave 29.8 of the clear phase; the last 30 overrun again and
    // leave 39.8 of a new smoky one.
    for (const Phase& p : {Phase{20, true, "00:19"}, Phase{20, false, "00:29"}, Phase{30, true, "00:39"}}) {
        w.world().StepSeconds(p.seconds);
        EXPECT_EQ(smoke->isSmokeActivated(), p.smoky) << p.text;
        EXPECT_EQ(smoke->timerText(), p.text);
        EXPECT_TRUE(w.AnimatorsShow(p.smoky)) << p.text;
    }
    // Only the switches are listed: the clear state the smoke starts in was not announced.
    EXPECT_EQ(w.announced, (std::vector<bool>{true, false, true}));
    Platform::Log::RemoveSink(log);
}

// Separates two parts of a frame's work: the countdown, which waits for running play, and the
// check for an expired timer, which does not.
TEST(EpisodeLowVisibility, ALockingWindowStopsTheCountdownButAnExpiredTimerSwitchesAtOnce) {
    SmokeWorld w;
    EpisodeLowVisibility* smoke = w.LoadWithSmoke();
    ASSERT_NE(smoke, nullptr);
    auto screens = std::make_shared<QmTest::FakeScreens>();
    GamePorts::SetScreens(screens);
    // The window is opened after the load, because loading steps until IsGameRunning is true and
    // an open locking window makes it false.
    screens->lockingOpen = true;
    ASSERT_FALSE(LevelManager::IsGameRunning());
    float before = smoke->timer();
    // Thirty seconds is about three times what the timer holds, so a countdown that still ran
    // would have switched the smoke on.
    w.world().StepSeconds(30);
    EXPECT_FLOAT_EQ(smoke->timer(), before);
    EXPECT_FALSE(smoke->isSmokeActivated());

    // A change asked for while play is locked is not held back.
    smoke->ChangeState(true);
    ASSERT_TRUE(smoke->isSmokeActivated());
    w.world().StepSeconds(1);
    EXPECT_TRUE(smoke->isSmokeActivated());
    // Exactly 40, the default ActiveTime: the change set a fresh timer and the locked second took
    // nothing from it.
    EXPECT_FLOAT_EQ(smoke->timer(), 40);

    // A phase of no length leaves the timer at 0 while play is locked: the next frame switches.
    ASSERT_TRUE(LowVisibilityManager::Instance()->FetchRemoteConfigData(R"({"ActiveTime": 0})"));
    // The smoke is already on, so it is turned off first; the timer still holds the old 40 until a
    // real change reads the new configuration.
    smoke->ChangeState(false);
    smoke->ChangeState(true);  // switched on from off: the timer takes the zero ActiveTime
    ASSERT_FLOAT_EQ(smoke->timer(), 0);
    w.world().Step();
    EXPECT_FALSE(smoke->isSmokeActivated());
    // The text named only ActiveTime, so DisableTime is the default 30, and with play locked
    // nothing has been counted off it.
    EXPECT_FLOAT_EQ(smoke->timer(), 30);
    EXPECT_EQ(w.announced, (std::vector<bool>{true, false, true, false}));
}

// The switch affects what the episode hands out, not the component: the episode's getter returns
// null while the smoke keeps counting and driving its animators. Turning the switch on again gives
// back the same component.
TEST(EpisodeLowVisibility, WithTheRemoteSwitchOffTheGameIgnoresItButItKeepsItsRhythm) {
    SmokeWorld w;
    EpisodeLowVisibility* smoke = w.LoadWithSmoke();
    ASSERT_NE(smoke, nullptr);
    ASSERT_TRUE(LowVisibilityManager::Instance()->FetchRemoteConfigData(R"({"Enabled": false})"));
    EXPECT_FALSE(IEpisodeLowVisibility::SwitchedOn());
    EXPECT_EQ(w.episode()->EpisodeLowVisibility(), nullptr);
    w.world().StepSeconds(10.2);
    EXPECT_TRUE(smoke->isSmokeActivated());
    EXPECT_TRUE(w.AnimatorsShow(true));
    ASSERT_TRUE(LowVisibilityManager::Instance()->FetchRemoteConfigData(R"({"Enabled": true})"));
    EXPECT_EQ(w.episode()->EpisodeLowVisibility(), smoke);
}

TEST(EpisodeLowVisibility, ALaterConfigurationAppliesFromTheNextChange) {
    SmokeWorld w;
    EpisodeLowVisibility* smoke = w.LoadWithSmoke();
    ASSERT_NE(smoke, nullptr);
    // Arrives during the first 10-second wait. That wait runs out unchanged, then the smoky phase
    // starts from 5 and, after it, the clear one from 3.
    ASSERT_TRUE(LowVisibilityManager::Instance()->FetchRemoteConfigData(R"({"ActiveTime": 5, "DisableTime": 3})"));
    float before = smoke->timer();
    EXPECT_GT(before, 9);  // the running phase keeps its timer
    w.world().StepSeconds(10.1);
    ASSERT_TRUE(smoke->isSmokeActivated());
    EXPECT_LE(smoke->timer(), 5);
    w.world().StepSeconds(5);
    EXPECT_FALSE(smoke->isSmokeActivated());
    EXPECT_LE(smoke->timer(), 3);
}

TEST(LowVisibilityManager, RemoteTextsAndTheRecordTheyGive) {
    QmTest::GameWorld game;
    struct Case {
        const char* text;
        bool ok;
        bool enabled;
        int active, disable, binoculars, popUp;
    };
    // The binoculars column tells the two kinds of default apart: a parsed text that omits the
    // member gives 20, while a refused text leaves the 30 that was there before any configuration.
    // The refused ones are a wrong type, a cut-off text, an array and a number too large for an
    // int.
    const Case cases[] = {
        {R"({})", true, true, 40, 30, 20, 10},  // every member missing: the record's defaults
        {R"({"Enabled": true, "ActiveTime": 50, "DisableTime": 20, "PopUpBeforeLowVisOpenTime": 5})", true, true, 50, 20, 20, 5},
        {R"({"Enabled": false, "BinocularsActiveTime": 15})", true, false, 40, 30, 15, 10},
        {R"({"ActiveTime": "forty"})", false, true, 40, 30, 30, 10},  // bad texts keep what was there
        {R"({"Enabled": )", false, true, 40, 30, 30, 10},
        {R"([1, 2])", false, true, 40, 30, 30, 10},
        {R"({"ActiveTime": 1e300})", false, true, 40, 30, 30, 10},
    };
    for (const Case& c : cases) {
        // Each case starts from the reset record with a log of its own, so neither values nor
        // logged exceptions carry over from the case before.
        LowVisibilityManager::ResetRemoteData();
        auto log = std::make_shared<Platform::MemoryLogSink>();
        Platform::Log::AddSink(log);
        std::string error;
        EXPECT_EQ(LowVisibilityManager::Instance()->FetchRemoteConfigData(c.text, &error), c.ok) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
        EXPECT_EQ(log->Count(Platform::LogLevel::Exception) > 0, !c.ok) << c.text;
        const auto& d = LowVisibilityManager::RemoteData;
        EXPECT_EQ(d.Enabled, c.enabled) << c.text;
        EXPECT_EQ(IEpisodeLowVisibility::SwitchedOn(), c.enabled) << c.text;
        EXPECT_EQ(d.ActiveTime, c.active) << c.text;
        EXPECT_EQ(d.DisableTime, c.disable) << c.text;
        EXPECT_EQ(d.BinocularsActiveTime, c.binoculars) << c.text;
        EXPECT_EQ(d.PopUpBeforeLowVisOpenTime, c.popUp) << c.text;
        Platform::Log::RemoveSink(log);
    }
    LowVisibilityManager::ResetRemoteData();
    EXPECT_EQ(LowVisibilityManager::RemoteData.BinocularsActiveTime, 30);  // before any configuration
}

TEST(Geyser, WithoutSmallParticlesItNeverPuffsAndWithThemItPuffsEveryTwoToNineSeconds) {
    QmTest::GameWorld game;
    auto* plain = Platform::SceneObject::Create("Plain")->AddComponent<Geyser>();
    auto* o = Platform::SceneObject::Create("Geyser");
    auto* geyser = o->AddComponent<Geyser>();
    geyser->SimpleParticles = Platform::SceneObject::Create("Puff")->AddComponent<Platform::ParticleSystem>();
    game.world.Step();
    // The first pass only schedules the first puff.
    EXPECT_EQ(geyser->puffs, 0);
    EXPECT_GE(geyser->timer, 2);
    EXPECT_LE(geyser->timer, 9);
    float firstWait = geyser->timer;
    // Stepping to 0.1 before the drawn wait and then 0.1 past it checks that the puff comes when
    // the timer says, whatever wait was drawn.
    game.world.StepSeconds(firstWait - 0.1);
    EXPECT_EQ(geyser->puffs, 0);
    game.world.StepSeconds(0.2);
    EXPECT_EQ(geyser->puffs, 1);
    EXPECT_TRUE(geyser->SimpleParticles->IsPlaying());
    game.world.StepSeconds(90);
    // Bounds for random waits: 90 seconds hold at least 10 waits of 9 seconds and at most 45 of 2,
    // each added to the first puff. The extra 1 above allows for a wait already partly over.
    EXPECT_GE(geyser->puffs, 1 + 90 / 9);
    EXPECT_LE(geyser->puffs, 1 + 90 / 2 + 1);
    EXPECT_EQ(plain->puffs, 0);
    EXPECT_FLOAT_EQ(plain->timer, -100);
}

TEST(LowVisibilityGeysers, TheSmokeTurnsEveryGeyserOnAndOff) {
    SmokeWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    // Added directly instead of through LoadWithSmoke, which would put a plain
    // EpisodeLowVisibility on the same root.
    auto* smoke = w.episode()->Object().AddComponent<LowVisibilityGeysers>();
    auto* geyser = Platform::SceneObject::Create("Geyser")->AddComponent<Geyser>();
    geyser->SmokeParticles = Platform::SceneObject::Create("Big smoke")->AddComponent<Platform::ParticleSystem>();
    smoke->Geysers.push_back(geyser);
    smoke->Geysers.push_back(Platform::Ref<Geyser>{});  // a missing geyser is skipped
    w.world().StepSeconds(10.2);
    ASSERT_TRUE(smoke->isSmokeActivated());
    EXPECT_TRUE(geyser->activated);
    EXPECT_TRUE(geyser->SmokeParticles->IsPlaying());
    w.world().StepSeconds(40);
    ASSERT_FALSE(smoke->isSmokeActivated());
    EXPECT_FALSE(geyser->activated);
    EXPECT_FALSE(geyser->SmokeParticles->IsPlaying());
}

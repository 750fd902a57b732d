// Once-spawners and logic-task spawners of the "Orchard" fixture pack, played through the real
// level flow: the chest reveals "Plum2", the puzzle reveals "Pear1" and shines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OrchardWorld.h"
#include "game/episodes/LogicTaskSpawner.h"

using namespace Quillmere;
using QmTest::OrchardWorld;
using ObjectStates = HiddenObjectStates;
using SpawnerStates = OnceSpawner::States;


// The tap does its work in two parts. OnClick itself raises the event, changes the state, switches
// the collider off and starts the clip, which is why no frame is stepped before those checks; the
// reveal waits for the clip's last event.
TEST(OnceSpawner, ATapPlaysTheAnimationOnceAndItsEndRevealsTheObject) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    OnceSpawner* chest = w.Chest();
    HiddenObjectBehaviour* plum = w.Object("Plum2");
    EXPECT_EQ(chest->CurrentState, SpawnerStates::NotPlayedYet);
    EXPECT_TRUE(chest->IsActive());
    EXPECT_TRUE(chest->Collider->Enabled());
    EXPECT_TRUE(chest->Animator->IsInState("Base Layer.Idle"));
    EXPECT_EQ(chest->GetPositionForTool().y, chest->GetTransform().Position().y + 1);  // its ToolPoint
    int downs = 0;
    // The sender is compared with this chest, so taps on other interactive objects are not
    // counted.
    auto down = w.hub().InteractiveDown.Add([&](IInteractive* i) { downs += i == chest ? 1 : 0; });

    chest->OnClick();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(chest->CurrentState, SpawnerStates::IsPlaying);
    EXPECT_FALSE(chest->Collider->Enabled());  // further taps cannot reach it
    EXPECT_FALSE(chest->IsActive());
    EXPECT_TRUE(chest->Animator->IsInState("Base Layer.Play"));
    EXPECT_EQ(plum->CurrentState(), ObjectStates::NotAvailable);
    // The two waits enclose the end of the clip: at 0.4 s it still plays, at 0.4 + 0.2 = 0.6 s it
    // is over.
    w.world().StepSeconds(0.4);
    EXPECT_EQ(chest->CurrentState, SpawnerStates::IsPlaying);
    w.world().StepSeconds(0.2);  // the play clip's last event
    EXPECT_EQ(chest->CurrentState, SpawnerStates::Played);
    EXPECT_EQ(plum->CurrentState(), ObjectStates::Available);  // without a WillAvailable phase
    // The record and the saved text carry the same number. 1 is NotPlayedYet, 2 is IsPlaying and 3
    // is Played, as the restart tests below rely on.
    EXPECT_EQ(chest->SaveRecord().S, 3);
    EXPECT_EQ(chest->GetData(), R"({"S":3})");
    w.world().StepSeconds(2);
    EXPECT_TRUE(plum->Object().IsActiveInHierarchy());  // the cluster system never hides a revealed object
    EXPECT_TRUE(chest->Animator->IsInState("Base Layer.Play"));  // it stays in its final pose
    EXPECT_NEAR(chest->Object().Find("Lid")->GetTransform().LocalEulerAngles().z, -60, 1e-3);
}

// With the flag on, reaching Played does not hide the picture; collecting the object does. The
// wait of 1 s goes well past the end of the clip, so a picture hidden by the end of play would
// already be gone at the first check.
TEST(OnceSpawner, ItsPictureOfTheObjectStaysUntilTheObjectIsTapped) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    OnceSpawner* chest = w.Chest();  // DisableDummyOnCollectedObject is on
    Platform::SceneObject* picture = chest->Dummy.Get();
    ASSERT_NE(picture, nullptr);
    chest->OnClick();
    w.world().StepSeconds(1);
    ASSERT_EQ(chest->CurrentState, SpawnerStates::Played);
    EXPECT_TRUE(picture->ActiveSelf());
    w.Object("Plum2")->OnClick();
    EXPECT_TRUE(picture->ActiveSelf());  // one frame later
    w.world().Step();
    EXPECT_FALSE(picture->ActiveSelf());
}

TEST(OnceSpawner, APlainOnceSpawnerHidesItsPictureAFrameAfterPlaying) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    OnceSpawner* chest = w.Chest();
    // Changed after loading but before the play, so the end of the animation sees the new value.
    chest->DisableDummyOnCollectedObject = false;
    chest->ForcePlayAnimation();
    // Just past the end of the clip. The extra step after it is the frame in which the picture
    // goes.
    w.world().StepSeconds(0.55);
    ASSERT_EQ(chest->CurrentState, SpawnerStates::Played);
    w.world().Step();
    EXPECT_FALSE(chest->Dummy->ActiveSelf());
}

// The edit is empty, so the spawner is restored from what the game itself saved after the tap. The
// chest is looked up again after Restart, because the episode is loaded anew.
TEST(OnceSpawner, ARestartShowsThePlayedPropInItsFinalPose) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    w.Chest()->OnClick();
    w.world().StepSeconds(1);
    ASSERT_TRUE(w.Restart([] {}));
    OnceSpawner* chest = w.Chest();
    EXPECT_EQ(chest->CurrentState, SpawnerStates::Played);
    EXPECT_TRUE(chest->Animator->IsInState("Base Layer.Play"));
    // A normalized time of 1 or more means the clip is at its end, so the lid is open at once and
    // the animation is not seen a second time.
    EXPECT_GE(chest->Animator->CurrentNormalizedTime(), 1);
    EXPECT_NEAR(chest->Object().Find("Lid")->GetTransform().LocalEulerAngles().z, -60, 1e-3);
    EXPECT_FALSE(chest->Collider->Enabled());
    EXPECT_EQ(w.Object("Plum2")->CurrentState(), ObjectStates::Available);
    EXPECT_TRUE(chest->Dummy->ActiveSelf());  // its object is not found yet
}

// The two saved texts contradict each other: the plum is collected (5) but the chest has not
// played (1). The object wins, otherwise the player could open a chest with nothing left to find.
TEST(OnceSpawner, ASpawnerWhoseObjectIsAlreadyCollectedIsRestoredAsPlayed) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    // Restart saves first and then runs this edit, so these texts replace what the save wrote. Set
    // before Restart, they could be overwritten.
    ASSERT_TRUE(w.Restart([&] {
        w.SavedText("Plum2") = R"({"ST":5})";
        w.SavedText("Chest") = R"({"S":1})";
    }));
    EXPECT_EQ(w.Chest()->CurrentState, SpawnerStates::Played);
    EXPECT_EQ(w.Object("Plum2")->CurrentState(), ObjectStates::Collected);
    // Unlike the restart above, where the plum is still to be found, the picture goes here, after
    // the start has had two frames to settle.
    w.world().Step(2);
    EXPECT_FALSE(w.Chest()->Dummy->ActiveSelf());
}

// State 2 means the game was left between the tap and the reveal. The clip starts again on load,
// so its last event still comes and the plum is not lost; 0.6 s is enough, as after a fresh tap.
TEST(OnceSpawner, ASpawnerSavedWhilePlayingReplaysAndFinishes) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    ASSERT_TRUE(w.Restart([&] { w.SavedText("Chest") = R"({"S":2})"; }));
    OnceSpawner* chest = w.Chest();
    EXPECT_TRUE(chest->Animator->IsInState("Base Layer.Play"));
    w.world().StepSeconds(0.6);
    EXPECT_EQ(chest->CurrentState, SpawnerStates::Played);
    EXPECT_EQ(w.Object("Plum2")->CurrentState(), ObjectStates::Available);
}

TEST(OnceSpawner, ASavedTextWithoutAStateOneToThreeKeepsTheInitState) {
    // 0 and 4 lie just outside the range and -1 below it; "3" has the right digit but is a string;
    // {} lacks the key; the last two are no JSON at all and JSON that is not an object.
    for (const char* text : {R"({"S":0})", R"({"S":4})", R"({"S":-1})", R"({"S":"3"})", R"({})", "not json", R"([3])"}) {
        SCOPED_TRACE(text);
        // A new world for each text, so the warning looked for below cannot come from an earlier
        // case.
        OrchardWorld w;
        ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
        ASSERT_TRUE(w.Restart([&] { w.SavedText("Chest") = text; }));
        EXPECT_EQ(w.Chest()->CurrentState, SpawnerStates::NotPlayedYet);
        EXPECT_TRUE(w.Chest()->Collider->Enabled());
        EXPECT_EQ(w.Object("Plum2")->CurrentState(), ObjectStates::NotAvailable);
        EXPECT_TRUE(w.world().log().Contains(Platform::LogLevel::Warning, "holds no state 1..3; it keeps NotPlayedYet"));
    }
}

// OnClick is called directly, so the collider plays no part in refusing the tap. An accepted tap
// changes the state within the call, so no frame needs to pass before the check.
TEST(OnceSpawner, TapsAreIgnoredWhilePlayIsNotRunning) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    w.levelManager->OpenMenu();
    w.Chest()->OnClick();
    EXPECT_EQ(w.Chest()->CurrentState, SpawnerStates::NotPlayedYet);
}

TEST(LogicTaskSpawner, TheEndOfItsAnimationPlaysThePuzzleEffect) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    LogicTaskSpawner* puzzle = w.Puzzle();
    ASSERT_NE(puzzle->EffectPlayer.Get(), nullptr);
    UIShiny* shine = puzzle->EffectPlayer->Shiny.Get();
    Platform::ParticleSystem* sparks = puzzle->EffectPlayer->Particles.Get();
    ASSERT_NE(shine, nullptr);
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(shine->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_EQ(w.episode()->HiddenObjects.size(), 5u);  // Cherry, Plum, Pear, Apple, Key
    HiddenObjectViewer* pears = w.episode()->FindKind("Pear");
    ASSERT_NE(pears, nullptr);
    // The puzzle shares the once-spawner's states but is listed under its own kind of spawner, not
    // under both.
    EXPECT_EQ(pears->LogicTaskSpawners.size(), 1u);
    EXPECT_TRUE(pears->OnceSpawners.empty());

    puzzle->OnClick();
    w.world().StepSeconds(0.6);
    EXPECT_EQ(puzzle->CurrentState, SpawnerStates::Played);
    EXPECT_EQ(w.Object("Pear1")->CurrentState(), ObjectStates::Available);
    EXPECT_TRUE(shine->IsPlaying());
    EXPECT_TRUE(sparks->IsPlaying());
    w.world().StepSeconds(0.25);
    EXPECT_GT(shine->Glint->color.a, 0.5f);  // half-way through the sweep
    // 0.25 + 0.5 = 0.75 s have now passed since the shine was seen playing, more than its Duration
    // of 0.5 s.
    w.world().StepSeconds(0.5);
    EXPECT_FALSE(shine->IsPlaying());
    EXPECT_FLOAT_EQ(shine->Glint->color.a, 0);
}

// The flag governs the effect alone; the state still reaches Played. The wait matches the test
// above, where the shine is running at this moment, so a shine that had started would be caught
// here.
TEST(LogicTaskSpawner, WithoutPlayEffectOnEndAnimationNothingShines) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    LogicTaskSpawner* puzzle = w.Puzzle();
    puzzle->PlayEffectOnEndAnimation = false;
    puzzle->OnClick();
    w.world().StepSeconds(0.6);
    EXPECT_EQ(puzzle->CurrentState, SpawnerStates::Played);
    EXPECT_FALSE(puzzle->EffectPlayer->Shiny->IsPlaying());
    EXPECT_FALSE(puzzle->EffectPlayer->Particles->IsPlaying());
}

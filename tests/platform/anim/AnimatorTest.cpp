/*
 * Runs a small state machine, loaded from JSON, through a stepped test world. The fixture builds
 * an object with a "Lid" child, a listener and an animator, then steps once so that each test
 * starts in the Idle state. Tests set parameters or call Play, step the world, and read the
 * outcome from the current state, the animated transforms and the listener's counters. Parameter
 * changes take effect on a later step, so a test must step before it checks for a transition.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/assets/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {
// Counts the animation events its object receives.
struct EndListener : Component {
    // Clip events name their target method as a string, so the method names registered below must
    // match the "function" values in Doc.
    QM_TYPE(EndListener)
    int ends = 0;
    int starts = 0;
    void OnSpawnEnd() { ++ends; }
    void OnSpawnStart() { ++starts; }
};
QM_REGISTER_METHOD(EndListener, OnSpawnEnd);
QM_REGISTER_METHOD(EndListener, OnSpawnStart);

// Spawn turns the lid at 90 / 0.5 = 180 degrees per second, which its tangents match, so the
// motion is linear. At exit time 1 both ways out of Spawn qualify if IsEmpty is set; Empty is
// listed first and is the one expected to be taken.
const char* Doc = R"({"assets": [
  {"type": "AnimationClip", "name": "Idle", "length": 1, "loop": true,
   "curves": [{"path": "", "property": "position.y", "curve": [[0, 0], [0.5, 1], [1, 0]]}]},
  {"type": "AnimationClip", "name": "Spawn", "length": 0.5,
   "curves": [{"path": "Lid", "property": "rotation.z", "curve": [[0, 0, 180, 180], [0.5, 90, 180, 180]]},
              {"path": "Lid", "property": "active", "curve": [[0, 1, 0, 0], [0.5, 0, 0, 0]]}],
   "events": [{"time": 0, "function": "OnSpawnStart"}, {"time": 0.5, "function": "OnSpawnEnd"}]},
  {"type": "AnimatorController", "name": "Spawner",
   "parameters": [{"name": "Play", "type": "Trigger"}, {"name": "IsEmpty", "type": "Bool"}, {"name": "Count", "type": "Int"}],
   "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
     {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Spawn", "conditions": [{"parameter": "Play", "mode": "If"}]}]},
     {"name": "Spawn", "clip": "Spawn", "transitions": [
        {"to": "Empty", "hasExitTime": true, "exitTime": 1, "conditions": [{"parameter": "IsEmpty", "mode": "If"}]},
        {"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
     {"name": "Empty"}]}]}]})";

class AnimatorTest : public QmTest::WorldTest {
protected:
    // The document must be loaded before Find can return the controller, and the child must be
    // called "Lid" because the clip's curve paths look it up by that name.
    void SetUp() override {
        ASSERT_TRUE(Assets::Get().LoadText(Doc, "spawner.json"));
        root = SceneObject::Create("Spawner");
        lid = SceneObject::Create("Lid", root);
        listener = root->AddComponent<EndListener>();
        animator = root->AddComponent<Animator>();
        animator->controller = Assets::Get().Find<AnimatorController>("Spawner");
        world.Step();  // Start
    }
    SceneObject* root = nullptr;
    SceneObject* lid = nullptr;
    EndListener* listener = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerReachesStateAndEventsFireOnce) {
    EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
    world.StepSeconds(0.25);
    EXPECT_GT(root->GetTransform().LocalPosition().y, 0.3f);  // the idle curve moves the object

    animator->SetTrigger("Play");
    world.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Base Layer.Spawn");
    EXPECT_TRUE(lid->ActiveSelf());
    // One second outlasts the 0.5 s clip, so Spawn finishes and the exit transition is taken.
    world.StepSeconds(1);
    EXPECT_EQ(listener->starts, 1);
    EXPECT_EQ(listener->ends, 1);
    EXPECT_FALSE(lid->ActiveSelf());
    // Idle has no curves for the lid, so the lid keeps the last pose Spawn gave it: 90 degrees and
    // inactive.
    EXPECT_NEAR(lid->GetTransform().LocalEulerAngles().z, 90, 1e-3);
    EXPECT_TRUE(animator->IsInState("Idle"));  // exit time 1 without IsEmpty goes back to idle
    EXPECT_FALSE(animator->GetBool("Play"));   // the trigger was consumed
}

TEST_F(AnimatorTest, PlayAtNormalizedTimeOneFiresEndExactlyOnce) {
    animator->SetBool("IsEmpty", true);
    // Normalized time 1 is the clip's end, 0.5 s. The event at time 0 is skipped, while the one at
    // the end must still fire, and not again on later steps.
    animator->Play("Base Layer.Spawn", 0, 1);
    world.Step(10);
    EXPECT_EQ(listener->ends, 1);
    EXPECT_EQ(listener->starts, 0);
    EXPECT_TRUE(animator->IsInState("Empty"));
    world.Step(10);
    EXPECT_EQ(listener->ends, 1);
}

TEST_F(AnimatorTest, ParametersAndUnknownNames) {
    EXPECT_TRUE(animator->HasParameter("Count"));
    EXPECT_TRUE(animator->HasParameter("Count", AnimatorParameterType::Int));
    EXPECT_FALSE(animator->HasParameter("Count", AnimatorParameterType::Bool));
    EXPECT_FALSE(animator->HasParameter("HiddenObjectsCount"));
    animator->SetInteger("Count", 3);
    EXPECT_EQ(animator->GetInteger("Count"), 3);
    animator->SetBool("Nope", true);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "parameter \"Nope\" does not exist"));
    // An unknown state name logs a warning and leaves the current state alone.
    animator->Play("Missing");
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "state \"Missing\" could not be found"));
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, SpeedScalesAndReenableRestartsFromDefault) {
    animator->speed = 2;
    animator->SetTrigger("Play");
    world.Step();
    // 0.26 s at speed 2 advances the clip by 0.52 s, just past the end event at 0.5 s.
    world.StepSeconds(0.26);  // 0.5 s of clip at double speed
    EXPECT_EQ(listener->ends, 1);
    animator->SetTrigger("Play");
    world.Step();
    EXPECT_TRUE(animator->IsInState("Spawn"));
    root->SetActive(false);
    root->SetActive(true);
    // No step comes between re-enabling and this check, so the reset to the default state must be
    // visible at once.
    EXPECT_TRUE(animator->IsInState("Idle"));
}
}  // namespace

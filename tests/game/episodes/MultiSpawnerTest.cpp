// The basket of the "Orchard" fixture pack: a multi-spawner releasing three apples, one per tap,
// each flying as a copy from its spout.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "OrchardWorld.h"
#include "platform/render/SpriteRenderer.h"

using namespace Quillmere;
using QmTest::OrchardWorld;
using States = HiddenObjectStates;

namespace {

Platform::SpriteRenderer* Copy(OrchardWorld& w) {
    Platform::SceneObject* o = w.episode()->Object().Find("Tree/Apple Dummy");
    return o && !o->IsDestroyed() ? o->GetComponent<Platform::SpriteRenderer>() : nullptr;
}

// Steps until the object is available; false after the limit.
bool StepUntilAvailable(OrchardWorld& w, const std::string& name, double seconds = 3) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (w.Object(name)->CurrentState() == States::Available) return true;
        w.world().Step();
    }
    return w.Object(name)->CurrentState() == States::Available;
}

}  // namespace

TEST(MultiSpawner, ThreeTapsReleaseTheApplesAndDriveTheAnimator) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    MultiSpawner* basket = w.Basket();
    Platform::Animator* animator = basket->Animator.Get();
    ASSERT_NE(animator, nullptr);
    // Brought in line with its objects one frame after the episode's start.
    EXPECT_FALSE(animator->GetBool("IsEmpty"));
    EXPECT_EQ(animator->GetInteger("HiddenObjectsCount"), 3);
    EXPECT_TRUE(basket->Collider->Enabled());
    EXPECT_TRUE(basket->IsActive());
    HiddenObjectViewer* apples = w.episode()->FindKind("Apple");
    ASSERT_NE(apples, nullptr);
    EXPECT_EQ(apples->MultiSpawners.size(), 1u);

    struct Expected {
        const char* apple;
        bool isEmpty;
        int count;
        bool collider;
    };
    for (Expected e : {Expected{"Apple1", false, 2, true}, Expected{"Apple2", false, 1, true},
                       Expected{"Apple3", true, 0, false}}) {
        SCOPED_TRACE(e.apple);
        basket->OnClick();
        EXPECT_EQ(animator->GetBool("IsEmpty"), e.isEmpty);
        EXPECT_EQ(animator->GetInteger("HiddenObjectsCount"), e.count);
        EXPECT_EQ(basket->Collider->Enabled(), e.collider);
        EXPECT_EQ(w.Object(e.apple)->CurrentState(), States::WillAvailable);
        EXPECT_TRUE(basket->locked);
        w.world().Step();
        EXPECT_TRUE(animator->IsInState("Base Layer.Play"));  // the play trigger was taken
        ASSERT_TRUE(StepUntilAvailable(w, e.apple));
        EXPECT_FALSE(basket->locked);
        w.world().Step();
        EXPECT_EQ(Copy(w), nullptr);  // the copy is gone on arrival
        w.world().StepSeconds(0.5);
    }
    EXPECT_FALSE(basket->Collider->Enabled());
    EXPECT_FALSE(basket->IsActive());
    EXPECT_EQ(basket->NextObject(), nullptr);
    EXPECT_TRUE(animator->IsInState("Base Layer.Empty"));
    basket->OnClick();  // nothing left: nothing happens
    w.world().StepSeconds(0.5);
    EXPECT_EQ(animator->GetInteger("HiddenObjectsCount"), 0);
}

TEST(MultiSpawner, ATapDuringTheSpawnDelayIsIgnored) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    MultiSpawner* basket = w.Basket();
    int downs = 0;
    auto down = w.hub().InteractiveDown.Add([&](IInteractive* i) { downs += i == basket ? 1 : 0; });
    basket->OnClick();
    w.world().StepSeconds(0.05);
    basket->OnClick();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(w.Object("Apple2")->CurrentState(), States::NotAvailable);
    EXPECT_EQ(w.Basket()->Animator->GetInteger("HiddenObjectsCount"), 2);
    w.world().StepSeconds(0.1);  // the delay is over: the next tap counts, while the first apple still flies
    ASSERT_EQ(w.Object("Apple1")->CurrentState(), States::WillAvailable);
    basket->OnClick();
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(w.Object("Apple2")->CurrentState(), States::WillAvailable);
}

TEST(MultiSpawner, TheCopyFliesFromTheSpoutWithItsFramesAndVisibility) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    MultiSpawner* basket = w.Basket();
    Platform::Vec3 spout = basket->DummySpawnPlace->GetTransform().Position();
    Platform::Vec3 target = w.Object("Apple1")->GetTransform().Position();
    basket->OnClick();
    EXPECT_EQ(Copy(w), nullptr);  // not before the spawn delay
    w.world().StepSeconds(0.1);
    Platform::SpriteRenderer* copy = Copy(w);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(w.world().log().Contains(Platform::LogLevel::Info, "Find"));
    EXPECT_EQ(copy->sortingOrder, MultiSpawner::DummySortingOrder);
    EXPECT_EQ(copy->Object().Layer(), basket->DummySpriteOrderInLayer);
    EXPECT_GT(copy->GetTransform().LocalScale().x, 0);  // the apple lies to the right of the spout
    // It starts at the spout (which the basket's shake moves a little).
    EXPECT_NEAR(Platform::Vec3::Distance(copy->GetTransform().Position(), basket->DummySpawnPlace->GetTransform().Position()), 0, 1e-3);
    EXPECT_FALSE(copy->Enabled());  // its visibility curve is 0 at the start of the path
    std::set<std::string> frames;
    bool shownLater = false;
    float duration = Platform::Vec3::Distance(spout, target) / basket->DummySpeed;
    for (int i = 0; i < static_cast<int>(duration * 60) - 2; ++i) {
        w.world().Step();
        if (!(copy = Copy(w))) break;
        if (copy->sprite) frames.insert(copy->sprite->name);
        shownLater = shownLater || copy->Enabled();
    }
    EXPECT_EQ(frames, (std::set<std::string>{"Leaf1", "Leaf2"}));
    EXPECT_TRUE(shownLater);
    ASSERT_TRUE(StepUntilAvailable(w, "Apple1", 0.2));
    w.world().Step();
    EXPECT_EQ(Copy(w), nullptr);

    // The third apple lies to the left of the spout, so its copy is turned round; the second has
    // no visibility curve and is shown all the way.
    w.world().StepSeconds(0.3);
    basket->OnClick();
    w.world().StepSeconds(0.15);
    ASSERT_NE(Copy(w), nullptr);
    EXPECT_TRUE(Copy(w)->Enabled());
    ASSERT_TRUE(StepUntilAvailable(w, "Apple2"));
    w.world().StepSeconds(0.3);
    basket->OnClick();
    w.world().StepSeconds(0.15);
    ASSERT_NE(Copy(w), nullptr);
    EXPECT_LT(Copy(w)->GetTransform().LocalScale().x, 0);
}

TEST(MultiSpawner, WithoutASpeedTheCopyLandsAtOnce) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    w.Basket()->DummySpeed = 0;
    w.Basket()->OnClick();
    w.world().StepSeconds(0.15);
    EXPECT_EQ(w.Object("Apple1")->CurrentState(), States::Available);
}

TEST(MultiSpawner, AfterARestartThePropFollowsItsObjects) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    // One apple out: the prop goes back to idle and counts two.
    ASSERT_TRUE(w.Restart([&] { w.SavedText("Apple1") = R"({"ST":3})"; }));
    Platform::Animator* animator = w.Basket()->Animator.Get();
    EXPECT_EQ(animator->GetInteger("HiddenObjectsCount"), 2);
    EXPECT_FALSE(animator->GetBool("IsEmpty"));
    EXPECT_TRUE(animator->GetBool("Idle"));  // the trigger waits: it is idle already
    EXPECT_TRUE(w.Basket()->Collider->Enabled());
    EXPECT_EQ(w.Basket()->NextObject(), w.Object("Apple2"));

    // All out: the prop is empty and cannot be tapped.
    ASSERT_TRUE(w.Restart([&] {
        for (const char* apple : {"Apple1", "Apple2", "Apple3"}) w.SavedText(apple) = R"({"ST":5})";
    }));
    animator = w.Basket()->Animator.Get();
    EXPECT_TRUE(animator->GetBool("IsEmpty"));
    EXPECT_EQ(animator->GetInteger("HiddenObjectsCount"), 0);
    EXPECT_FALSE(w.Basket()->Collider->Enabled());
    EXPECT_TRUE(animator->IsInState("Base Layer.Empty"));
}

/*
 * Exercises hidden objects one at a time: what each state does to collider, renderer and saved
 * text, how collecting runs with and without a panel, and how objects fade in. A collect moves an
 * object from Available through WillCollected to Collected, and the panel's flight fills the time
 * between. Tests set up the panel and the fade values before InitCarrier and then act on objects
 * by name. The later tests build the special kinds, such as animated, collectable and booster
 * objects, by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelWorld.h"
#include "game/episodes/AnimatableHiddenObject.h"
#include "game/episodes/BoosterCollectableObject.h"
#include "game/episodes/ClickableObject.h"
#include "game/episodes/CollectableSpriteObject.h"
#include "platform/render/SpriteRenderer.h"

using namespace Quillmere;
using QmTest::EventLog;
using QmTest::LevelWorld;
using States = HiddenObjectStates;

TEST(HiddenObject, StatesDriveTheColliderTheRendererAndTheRecord) {
    LevelWorld w;
    w.InitCarrier();
    auto* apple = dynamic_cast<SpriteHiddenObject*>(w.Object("Apple1"));
    ASSERT_NE(apple, nullptr);
    struct Case {
        States state;
        bool shown;
        const char* text;
    };
    // Available is the one state in which the object can be seen and tapped. WillAvailable stays
    // hidden although its saved text is the same, so a reload brings it back as Available.
    for (Case c : {Case{States::NotAvailable, false, R"({"ST":1})"}, Case{States::WillAvailable, false, R"({"ST":3})"},
                   Case{States::Available, true, R"({"ST":3})"}, Case{States::WillCollected, false, R"({"ST":5})"},
                   Case{States::Collected, false, R"({"ST":5})"}}) {
        apple->SetState(c.state);
        EXPECT_EQ(apple->CurrentState(), c.state);
        EXPECT_EQ(apple->Collider->Enabled(), c.shown) << static_cast<int>(c.state);
        EXPECT_EQ(apple->SpriteRenderer->Enabled(), c.shown) << static_cast<int>(c.state);
        EXPECT_EQ(apple->GetData(), c.text);
    }
    apple->SetState(States::NULL_);  // NULL means the default
    EXPECT_EQ(apple->CurrentState(), States::Available);
    EXPECT_EQ(apple->SpriteID(), "Apple");
}

TEST(HiddenObject, ARestoredTextMustHoldAStateOneToFive) {
    LevelWorld w;
    w.InitCarrier();
    HiddenObjectBehaviour* apple = w.Object("Apple1");
    struct Case {
        const char* text;
        States expected;
    };
    for (Case c : {Case{R"({"ST":5})", States::Collected}, Case{R"({"ST":1})", States::NotAvailable},
                   Case{R"({"ST":0})", States::Available}, Case{R"({"ST":6})", States::Available},
                   Case{R"({"S":3})", States::Available}, Case{"garbage", States::Available}, Case{"", States::Available}}) {
        // A refused text must leave the state alone, so every case starts from Available;
        // otherwise the Collected left by the first case would carry over. The log is cleared so
        // that a warning belongs to this text.
        apple->SetState(States::Available);
        w.world().log().Clear();
        EXPECT_NO_THROW(apple->SetData(c.text));
        EXPECT_EQ(apple->CurrentState(), c.expected) << c.text;
        // Expects the warning exactly when the result is Available. This works because no valid
        // text in the table restores Available; adding one with ST 3 would need a separate flag.
        EXPECT_EQ(w.world().log().Contains(Platform::LogLevel::Warning, "holds no state 1..5"),
                  c.expected == States::Available) << c.text;
    }
}

TEST(HiddenObject, ASecondTapDuringTheFlightIsIgnored) {
    LevelWorld w;
    auto panel = w.InstallPanel();
    w.InitCarrier();
    EventLog events(w.hub());
    HiddenObjectBehaviour* apple = w.Object("Apple1");
    apple->Collect();
    EXPECT_EQ(apple->CurrentState(), States::WillCollected);
    EXPECT_FALSE(apple->Collider->Enabled());
    // The object is already in WillCollected, so this call adds neither an event nor a panel call,
    // as the next two checks show.
    apple->Collect();
    EXPECT_EQ(events.lines, std::vector<std::string>{"Will Apple"});
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"scroll Apple", "fly Apple"}));
    // One frame beyond the flight's length, so that its end has been handled and the object has
    // become Collected.
    w.world().Step(panel->flightFrames + 1);
    EXPECT_EQ(apple->CurrentState(), States::Collected);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"Will Apple", "Collected Apple"}));
}

// Covers three reasons for having no flight: no panel at all, a panel without a bar, and a panel
// with no entry for this kind. In each the object must reach Collected within the Collect call, as
// no frame is stepped.
TEST(HiddenObject, WithoutAPanelEntryOrBarTheObjectIsCollectedAtOnce) {
    struct Case {
        const char* name;
        bool install;
        bool bar;
        bool missing;
    };
    for (Case c : {Case{"no panel", false, true, false}, Case{"challenge panel", true, false, false},
                   Case{"kind without entry", true, true, true}}) {
        LevelWorld w;
        std::shared_ptr<QmTest::FakePanel> panel;
        if (c.install) {
            panel = w.InstallPanel();
            panel->bar = c.bar;
            if (c.missing) panel->missing = {"Apple"};
        }
        w.InitCarrier();
        HiddenObjectBehaviour* apple = w.Object("Apple1");
        apple->Collect();
        EXPECT_EQ(apple->CurrentState(), States::Collected) << c.name;
        if (panel) {
            // Other panel calls are allowed here; only those starting with "fly" would mean that a
            // flight was begun.
            for (auto& call : panel->calls) EXPECT_NE(call.rfind("fly", 0), 0u) << c.name;
        }
    }
}

// With speed 2 and a linear curve, alpha is twice the seconds since the fade began. At 0.2 seconds
// it is about 0.4, too faint for tools; at 0.3 about 0.6, so IsActive turns true; by 0.6 the fade
// has ended at 1.
TEST(HiddenObject, FadeInRulesAtTwoAndTenSecondsWithTheHalfVisibleRuleForTools) {
    LevelWorld w;
    w.gameManager->HOAlphaAppearSpeed = 2;  // half a second
    w.gameManager->HOAlphaAppearCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    w.InitCarrier();
    auto* apple = dynamic_cast<SpriteHiddenObject*>(w.Object("Apple1"));
    EXPECT_FLOAT_EQ(apple->EndAlpha(), 1.0f);
    EXPECT_TRUE(apple->IsActive());

    // Shown again after 2 seconds, the object is at full alpha at once. The second time, with 10
    // seconds passed in all and 8 of them hidden, it starts from 0.
    apple->Object().SetActive(false);  // hidden by the cluster system
    w.world().StepSeconds(2);
    apple->Object().SetActive(true);
    EXPECT_FLOAT_EQ(apple->SpriteRenderer->color.a, 1.0f);
    EXPECT_TRUE(apple->IsActive());

    apple->Object().SetActive(false);
    w.world().StepSeconds(8);
    apple->Object().SetActive(true);
    EXPECT_FLOAT_EQ(apple->SpriteRenderer->color.a, 0.0f);
    EXPECT_FALSE(apple->IsActive());
    w.world().StepSeconds(0.2);
    EXPECT_GT(apple->SpriteRenderer->color.a, 0.0f);
    EXPECT_LT(apple->SpriteRenderer->color.a, 0.5f);
    EXPECT_FALSE(apple->IsActive());
    w.world().StepSeconds(0.1);
    EXPECT_GT(apple->SpriteRenderer->color.a, 0.5f);
    EXPECT_TRUE(apple->IsActive());
    w.world().StepSeconds(0.3);
    EXPECT_FLOAT_EQ(apple->SpriteRenderer->color.a, 1.0f);
    EXPECT_FALSE(apple->IsFading());
}

TEST(HiddenObject, WithTheFadeOffObjectsShowAtOnceAndToolsCanTargetThem) {
    LevelWorld w;  // HOAlphaAppearSpeed keeps its default of -1
    w.InitCarrier();
    auto* apple = dynamic_cast<SpriteHiddenObject*>(w.Object("Apple1"));
    // The same 10 seconds after which the test above sees a fade, so the full alpha here comes
    // from the speed of -1 and not from too short a wait.
    w.world().StepSeconds(10);
    apple->Object().SetActive(false);
    apple->Object().SetActive(true);
    EXPECT_FLOAT_EQ(apple->EndAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(apple->SpriteRenderer->color.a, 1.0f);
    EXPECT_TRUE(apple->IsActive());
    apple->Object().SetActive(false);
    EXPECT_FALSE(apple->IsActive());
}

TEST(HiddenObject, WithoutARendererTheSpriteIdIsASpace) {
    LevelWorld w;
    auto* o = Platform::SceneObject::Create("Bare")->AddComponent<SpriteHiddenObject>();
    EXPECT_EQ(o->SpriteID(), " ");
    auto* base = Platform::SceneObject::Create("Base")->AddComponent<HiddenObjectBehaviour>();
    EXPECT_EQ(base->SpriteID(), " ");
    EXPECT_FLOAT_EQ(base->GetTransformDataForDummy().scale, 0.0f);
}

TEST(HiddenObject, AnAnimatedObjectReleasesItsParticlesWhenTapped) {
    LevelWorld w;
    auto* parent = Platform::SceneObject::Create("Shelf");
    auto* obj = Platform::SceneObject::Create("Lamp", parent);
    auto* animation = Platform::SceneObject::Create("Animation", obj);
    auto* particles = Platform::SceneObject::Create("Sparks", obj);
    particles->SetActive(false);
    // The negative x and the z of 5 show what release does to the scale: x loses its sign and z
    // becomes 1, giving 2, 3, 1.
    particles->GetTransform().SetLocalScale({-2, 3, 5});
    auto* lamp = obj->AddComponent<AnimatableHiddenObject>();
    lamp->SpriteRenderer = obj->AddComponent<Platform::SpriteRenderer>();
    lamp->AnimationObject = animation;
    lamp->Particles = particles;
    lamp->SetState(States::Available);
    // While the object is available the animation stands in for its sprite, so the renderer is off
    // even in the visible state.
    EXPECT_TRUE(animation->ActiveSelf());
    EXPECT_FALSE(lamp->SpriteRenderer->Enabled());
    lamp->SetState(States::WillCollected);
    EXPECT_FALSE(animation->ActiveSelf());
    EXPECT_TRUE(particles->ActiveSelf());
    // The particles move up from the lamp to the shelf, so they no longer hang on the tapped
    // object.
    EXPECT_EQ(particles->Parent(), parent);
    Platform::Vec3 s = particles->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(s.x, 2);
    EXPECT_FLOAT_EQ(s.y, 3);
    EXPECT_FLOAT_EQ(s.z, 1);
}

TEST(HiddenObject, CollectablesCollectAtOnceAndKeepTheirRecord) {
    LevelWorld w;
    auto* obj = Platform::SceneObject::Create("Coin");
    auto* coin = obj->AddComponent<CollectableSpriteObject>();
    coin->SpriteRenderer = obj->AddComponent<Platform::SpriteRenderer>();
    coin->Collider = obj->AddComponent<Platform::BoxCollider2D>();
    w.world().Step();  // Init on its first frame
    EXPECT_EQ(coin->CurrentState(), States::Available);
    EXPECT_TRUE(coin->IsActive());
    coin->SetState(States::NULL_);
    EXPECT_EQ(coin->CurrentState(), States::Available);
    // There is no flight for this kind: the state is Collected as soon as the call returns.
    coin->Collect();
    EXPECT_EQ(coin->CurrentState(), States::Collected);
    EXPECT_EQ(coin->debugCurrentState, States::Collected);
    EXPECT_FALSE(coin->SpriteRenderer->Enabled());
    EXPECT_FALSE(coin->Collider->Enabled());
    EXPECT_EQ(coin->GetData(), R"({"ST":5})");
    // Unreadable text keeps the current state, here Collected, rather than resetting the object to
    // its default.
    coin->SetData("nonsense");
    EXPECT_EQ(coin->CurrentState(), States::Collected);
}

TEST(HiddenObject, ABoosterPickupOpensItsWindowAndIsCollectedWhateverThePlayerDoes) {
    LevelWorld w;
    auto* booster = Platform::SceneObject::Create("Booster")->AddComponent<BoosterCollectableObject>();
    w.world().Step();
    booster->Collect();
    // No frame passes and nobody answers the window before this check, so the collect does not
    // depend on the player's choice.
    EXPECT_EQ(booster->CurrentState(), States::Collected);
    EXPECT_TRUE(w.world().log().Contains("Found booster window asked for"));
    EXPECT_FALSE(booster->CanBeUsedByLoupe());
    EXPECT_FALSE(booster->CanBeUsedByPointer());
    auto* clickable = Platform::SceneObject::Create("Door")->AddComponent<ClickableObject>();
    EXPECT_FALSE(clickable->IsActive());
    EXPECT_FALSE(clickable->CanBeUsedByPointer());
}

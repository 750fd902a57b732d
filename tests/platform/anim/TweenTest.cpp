/*
 * Drives tweens frame by frame in a test world and checks the values they write and the moments
 * their callbacks run. A tween is started through a static function on Tween, shaped by chained
 * setters, and then advanced when the world steps; TweenManager counts the ones still active. With
 * frames of 0.1 s, a tween of one second takes ten steps, which is how the expected numbers are
 * worked out. The tests also cover how a tween ends: by completing, by being killed, or by losing
 * its target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/anim/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Members are built in the order they are declared, so world has to stay above obj: the object is
// created inside a world that already exists.
class TweenTest : public ::testing::Test {
protected:
    QmTest::TestWorld world{0.1};  // ten frames a second keep the arithmetic exact enough
    SceneObject* obj = SceneObject::Create("Mover");
};

// One kind of tween: how to start it towards its target and how to read the value back, as
// one number that runs from 0 at the start to 10 at the end.
struct KindCase {
    const char* name;
    // Sets the start value as well as creating the tween, so that the reading begins at 0 where
    // the object's default would not.
    std::function<Tween(SceneObject&)> start;
    std::function<float(SceneObject&)> read;
};

// These two back the tweens that work through a getter and a setter. They live outside the lambdas
// because the tween goes on using them after start has returned, and each start resets them for
// its own run.
float fill = 0;
Color tint{0, 0, 0, 0};

std::vector<KindCase> Kinds() {
    return {
        {"Move (world, under a parent)",
         [](SceneObject& o) {
             SceneObject* parent = SceneObject::Create("Parent");
             parent->GetTransform().SetLocalPosition({100, 0, 0});
             // The object keeps its world place at 0 under a parent at 100. If the tween wrote
             // local positions instead, the world reading would not run from 0 to 10.
             o.SetParent(parent, true);
             return Tween::Move(o.GetTransform(), {10, 0, 0}, 1);
         },
         [](SceneObject& o) { return o.GetTransform().Position().x; }},
        {"MoveLocal", [](SceneObject& o) { return Tween::MoveLocal(o.GetTransform(), {0, 10, 0}, 1); },
         [](SceneObject& o) { return o.GetTransform().LocalPosition().y; }},
        {"MoveLocalY", [](SceneObject& o) { return Tween::MoveLocalY(o.GetTransform(), 10, 1); },
         [](SceneObject& o) { return o.GetTransform().LocalPosition().y; }},
        {"Scale",
         [](SceneObject& o) {
             // The scale is zeroed first so that growing to 10 passes 5 at half time.
             o.GetTransform().SetLocalScale({0, 0, 0});
             return Tween::Scale(o.GetTransform(), 10.0f, 1);
         },
         [](SceneObject& o) { return o.GetTransform().LocalScale().y; }},
        {"RotateLocal", [](SceneObject& o) { return Tween::RotateLocal(o.GetTransform(), 10, 1); },
         [](SceneObject& o) { return o.GetTransform().LocalEulerAngles().z; }},
        {"Rotate", [](SceneObject& o) { return Tween::Rotate(o.GetTransform(), 10, 1); },
         [](SceneObject& o) { return o.GetTransform().Rotation(); }},
        {"AnchorPos",
         [](SceneObject& o) { return Tween::AnchorPos(o.AddRectTransform(), {10, 4}, 1); },
         [](SceneObject& o) { return o.GetRectTransform()->anchoredPosition.x; }},
        {"AnchorPosY",
         [](SceneObject& o) { return Tween::AnchorPosY(o.AddRectTransform(), 10, 1); },
         [](SceneObject& o) { return o.GetRectTransform()->anchoredPosition.y; }},
        {"SizeDelta",
         [](SceneObject& o) {
             auto& r = o.AddRectTransform();
             r.sizeDelta = {0, 0};
             return Tween::SizeDelta(r, {10, 10}, 1);
         },
         [](SceneObject& o) { return o.GetRectTransform()->sizeDelta.x; }},
        {"FillAmount",
         [](SceneObject& o) {
             fill = 0;
             // With only a getter and a setter there is no component to tie the tween to, so the
             // object is passed along as its target.
             return Tween::FillAmount([] { return fill; }, [](float v) { fill = v; }, 1, 1, &o);
         },
         [](SceneObject&) { return fill * 10; }},
        {"Image fill",
         [](SceneObject& o) {
             auto* image = o.AddComponent<Image>();
             image->fillAmount = 0;
             return Tween::FillAmount(*image, 1, 1);
         },
         [](SceneObject& o) { return o.GetComponent<Image>()->fillAmount * 10; }},
        {"Graphic colour",
         [](SceneObject& o) {
             auto* image = o.AddComponent<Image>();
             image->color = Color{0, 0, 0, 1};
             return Tween::ColorTo(*image, Color{0, 1, 0, 1}, 1);
         },
         [](SceneObject& o) { return o.GetComponent<Image>()->color.g * 10; }},
        {"Graphic fade",
         [](SceneObject& o) {
             auto* image = o.AddComponent<Image>();
             // The colour channels are nonzero here while alpha starts at 0; the fade is read
             // through alpha alone.
             image->color = Color{1, 0.5f, 0, 0};
             return Tween::Fade(*image, 1, 1);
         },
         [](SceneObject& o) { return o.GetComponent<Image>()->color.a * 10; }},
        {"Group fade",
         [](SceneObject& o) {
             auto* group = o.AddComponent<CanvasGroup>();
             group->alpha = 0;
             return Tween::Fade(*group, 1, 1);
         },
         [](SceneObject& o) { return o.GetComponent<CanvasGroup>()->alpha * 10; }},
        {"To colour",
         [](SceneObject& o) {
             tint = {0, 0, 0, 0};
             return Tween::To([] { return tint; }, [](Color c) { tint = c; }, Color{1, 0, 0, 1}, 1, &o);
         },
         [](SceneObject&) { return tint.r * 10; }},
        {"Fade keeps the colour",
         [](SceneObject& o) {
             tint = {0.2f, 0.4f, 0.6f, 0};
             return Tween::Fade([] { return tint; }, [](Color c) { tint = c; }, 1, 1, &o);
         },
         [](SceneObject&) { return Mathf::Approximately(tint.g, 0.4f) ? tint.a * 10 : -1; }},
    };
}

TEST_F(TweenTest, EveryKindIsHalfWayAtHalfTimeWithLinearAndEndsOnTarget) {
    for (const auto& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        SceneObject* o = SceneObject::Create(kind.name);
        // The default ease is not linear, so it has to be set for half time to mean half the
        // value.
        Tween t = kind.start(*o).SetEase(Ease::Linear);
        world.Step(5);
        EXPECT_NEAR(kind.read(*o), 5.0f, 1e-3f);
        world.Step(5);
        EXPECT_NEAR(kind.read(*o), 10.0f, 1e-4f);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EaseShapesTheMidPoint) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> ease;
        float at25;
        float at50;
    };
    // Five frames of a two-second tween are a quarter of it. OutQuad then gives 1 - 0.75² =
    // 0.4375, so 4.375 of 10; InQuad gives 0.25² = 0.0625, so 0.625; the curve gives 3 · 0.0625 -
    // 2 · 0.015625 = 0.15625, so 1.5625.
    const std::vector<Case> cases = {
        {"Linear", [](Tween& t) { t.SetEase(Ease::Linear); }, 2.5f, 5.0f},
        {"default is OutQuad", [](Tween&) {}, 4.375f, 7.5f},
        {"InQuad", [](Tween& t) { t.SetEase(Ease::InQuad); }, 0.625f, 2.5f},
        {"curve 3t^2-2t^3", [](Tween& t) { t.SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1)); }, 1.5625f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        obj->GetTransform().SetLocalPosition({0, 0, 0});
        Tween t = Tween::MoveLocalX(obj->GetTransform(), 10, 2);
        c.ease(t);
        world.Step(5);
        EXPECT_NEAR(obj->GetTransform().LocalPosition().x, c.at25, 1e-3f);
        world.Step(5);
        EXPECT_NEAR(obj->GetTransform().LocalPosition().x, c.at50, 1e-3f);
        // Plays out the remaining second, so that no old tween is left to move the object during
        // the next case.
        world.Step(10);
    }
}

TEST_F(TweenTest, CompletionFiresExactlyOnceWithTheEndValueInPlace) {
    int completed = 0;
    float seen = -1;
    // Half a second is five frames, so nothing may fire after four. The callback records the
    // position it sees, which proves that the end value is written before the callback runs.
    Tween t = Tween::MoveLocalX(obj->GetTransform(), 3, 0.5f).OnComplete([&] {
        ++completed;
        seen = obj->GetTransform().LocalPosition().x;
    });
    world.Step(4);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.IsActive());
    world.Step(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(seen, 3);
    world.Step(10);
    t.Kill(true);  // a finished tween's handle does nothing
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroOrBadDurationsEndOnTheNextFrame) {
    for (float d : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        int completed = 0;
        obj->GetTransform().SetLocalPosition({0, 0, 0});
        // Endless loops over a duration of zero could never finish, so such a tween ends after one
        // frame despite the -1. A negative duration and NaN are treated the same way.
        Tween::MoveLocalX(obj->GetTransform(), 7, d).SetLoops(-1).OnComplete([&] { ++completed; });
        world.Step(1);
        EXPECT_FLOAT_EQ(obj->GetTransform().LocalPosition().x, 7);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, KillStopsAndOptionallyCompletes) {
    int completed = 0;
    Tween a = Tween::MoveLocalX(obj->GetTransform(), 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    world.Step(5);
    // A plain Kill leaves the value where it was, here halfway at 5, and does not call OnComplete.
    a.Kill();
    world.Step(10);
    EXPECT_NEAR(obj->GetTransform().LocalPosition().x, 5, 1e-3f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(a.IsActive());

    Tween b = Tween::MoveLocalX(obj->GetTransform(), 20, 1).OnComplete([&] { ++completed; });
    world.Step(2);
    // Passing true jumps to the end value and fires OnComplete at once, without waiting for a
    // frame. The second call below finds the tween finished and must not fire it again.
    b.Kill(true);
    EXPECT_FLOAT_EQ(obj->GetTransform().LocalPosition().x, 20);
    EXPECT_EQ(completed, 1);
    b.Kill(true);
    world.Step(20);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillingATargetEndsOnlyItsTweens) {
    SceneObject* other = SceneObject::Create("Other");
    int completed = 0;
    Tween::MoveLocalX(obj->GetTransform(), 10, 1).OnComplete([&] { ++completed; });
    Tween::Scale(obj->GetTransform(), 2.0f, 1).OnComplete([&] { ++completed; });
    Tween kept = Tween::MoveLocalX(other->GetTransform(), 10, 1);

    // Killing by object also reaches tweens that were started on its transform, and returns how
    // many it ended. With true, both are completed first.
    EXPECT_EQ(Tween::Kill(*obj, true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_FLOAT_EQ(obj->GetTransform().LocalScale().x, 2);
    EXPECT_TRUE(kept.IsActive());
    // Nothing is left on this transform, so the count is 0.
    EXPECT_EQ(Tween::Kill(obj->GetTransform()), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    int completed = 0;
    int updates = 0;
    Tween t = Tween::MoveLocalX(obj->GetTransform(), 10, 1)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completed; });
    world.Step(2);
    // The target vanishes between two frames. From here on the tween may neither update nor
    // complete, and even Kill(true) on the old handle must not fire OnComplete.
    DestroyImmediate(obj);
    int before = updates;
    world.Step(20);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    EXPECT_EQ(completed, 0);

    // Marked for destruction during a frame: gone at its end, the tween with it.
    SceneObject* later = SceneObject::Create("Later");
    Tween u = Tween::AnchorPos(later->AddRectTransform(), {5, 5}, 1).OnComplete([&] { ++completed; });
    world.Step(1);
    Destroy(later);
    world.Step(20);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedComponentTargetEndsItsTween) {
    auto* image = obj->AddComponent<Image>();
    image->fillAmount = 0;
    int completed = 0;
    Tween t = Tween::FillAmount(*image, 1, 1).OnComplete([&] { ++completed; });
    world.Step(2);
    // The object lives on and only the image goes, so the tween has to watch the component it
    // writes to and not just the object.
    DestroyImmediate(image);
    world.Step(20);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    SceneObject* ui = SceneObject::Create("Ui");
    Tween::MoveLocalX(obj->GetTransform(), 10, 1).SetEase(Ease::Linear);
    Tween::MoveLocalX(ui->GetTransform(), 10, 1).SetEase(Ease::Linear).SetUnscaledTime();
    world.Step(2);
    // Both tweens have run 0.2 s by now. Three frozen frames leave the scaled one at 2 while the
    // unscaled one moves on to 5.
    Time::SetTimeScale(0);
    world.Step(3);
    EXPECT_NEAR(obj->GetTransform().LocalPosition().x, 2, 1e-3f);
    EXPECT_NEAR(ui->GetTransform().LocalPosition().x, 5, 1e-3f);
    Time::SetTimeScale(0.5f);
    // At half speed two frames count as 0.1 s, which takes the scaled tween from 2 to 3.
    world.Step(2);
    EXPECT_NEAR(obj->GetTransform().LocalPosition().x, 3, 1e-3f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItStarts) {
    Tween::MoveLocalX(obj->GetTransform(), 10, 1).SetEase(Ease::Linear).SetDelay(0.3f);
    world.Step(2);
    obj->GetTransform().SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
    // The third frame uses up the delay, and the tween starts from the 4 it finds there. Five more
    // frames are half of the way from 4 to 10, so 7; a start value read at creation would have
    // given 5.
    world.Step(1);
    EXPECT_FLOAT_EQ(obj->GetTransform().LocalPosition().x, 4);
    world.Step(5);
    EXPECT_NEAR(obj->GetTransform().LocalPosition().x, 7, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    int completed = 0;
    // Two yoyo passes are one trip out and one back, two seconds in total, so the object ends
    // where it began. OnComplete fires once for the whole run and not once per pass.
    Tween::MoveLocalX(obj->GetTransform(), 10, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    world.Step(15);
    EXPECT_NEAR(obj->GetTransform().LocalPosition().x, 5, 1e-3f);  // on the way back
    world.Step(5);
    EXPECT_NEAR(obj->GetTransform().LocalPosition().x, 0, 1e-4f);
    EXPECT_EQ(completed, 1);

    SceneObject* spinner = SceneObject::Create("Spinner");
    Tween forever = Tween::RotateLocal(spinner->GetTransform(), 360, 1).SetEase(Ease::Linear).SetLoops(-1);
    // 32 frames are 3.2 turns; the fraction 0.2 of 360 degrees is 72.
    world.Step(32);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_NEAR(spinner->GetTransform().LocalEulerAngles().z, 72, 1e-2f);
    // Completing an endless tween puts it at the end of a pass, and the angle reads as 360 rather
    // than being folded to 0.
    forever.Kill(true);
    EXPECT_FLOAT_EQ(spinner->GetTransform().LocalEulerAngles().z, 360);
}

TEST_F(TweenTest, CallbacksMayChainKillAndThrow) {
    std::vector<std::string> trace;
    // The callback starts a new tween while the tweens are being advanced and then throws. The new
    // one must survive the exception, which is logged instead of leaving Step.
    Tween::Wait(0.2f).OnComplete([&] {
        trace.push_back("first");
        Tween::Wait(0.2f).OnComplete([&] { trace.push_back("second"); });
        throw std::runtime_error("boom");
    });
    Tween victim = Tween::MoveLocalX(obj->GetTransform(), 10, 1);
    // Kills another tween from inside an update, and does so again on later frames, when the
    // handle is already inactive.
    Tween::Wait(0.5f).OnUpdate([&] { victim.Kill(); });
    world.Step(2);
    EXPECT_EQ(trace, std::vector<std::string>{"first"});
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "boom"));
    EXPECT_FALSE(victim.IsActive());
    world.Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
}

// Tests make one engine after another; tweens of the next engine must run on its frames.
TEST(TweenManagerTest, FollowsTheEngineInUse) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QmTest::TestWorld world{0.1};
        SceneObject* o = SceneObject::Create("Mover");
        Tween::MoveLocalX(o->GetTransform(), 10, 1).SetEase(Ease::Linear);
        world.Step(5);
        EXPECT_NEAR(o->GetTransform().LocalPosition().x, 5, 1e-3f);
        // Each round leaves its tween half done. A count of 1 in the second round shows that the
        // first round's tween did not carry over.
        EXPECT_EQ(TweenManager::Get().ActiveCount(), 1u);
    }
}

}  // namespace

/*
 * Checks the easing functions by shared properties and by known values. Tests that loop over the
 * table of eases cover the end points, clamping, finite results and name lookup; the others
 * compare chosen points with closed formulas, or the Out forms with their In partners. Failure
 * messages use the ease's name, so a broken entry can be told from its neighbours.
 */
#include "platform/anim/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

namespace {

// This list is kept by hand: an ease added to the enum is covered by the looping tests only once
// it is added here too.
constexpr Ease all[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic, Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,    Ease::InOutQuint, Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,   Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

}  // namespace

TEST(EasingTest, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : all) {
        // The end points are compared exactly, without a tolerance, so a formula that merely comes
        // close to 0 or 1 fails.
        EXPECT_EQ(Easing::Evaluate(e, 0), 0.0f) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 1), 1.0f) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, -3), 0.0f) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 7), 1.0f) << Easing::Name(e);
        for (float t = 0.05f; t < 1; t += 0.05f) EXPECT_TRUE(std::isfinite(Easing::Evaluate(e, t))) << Easing::Name(e);
    }
}

TEST(EasingTest, KnownValues) {
    struct Case { Ease ease; float t, expected; };
    // The expected values follow from the usual formulas. InExpo at 0.5 is 2^(10 * (0.5 - 1)) =
    // 1/32, InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and InOutQuint at 0.75 is 1 - 0.5 * 0.5^5.
    // InBounce at 0.8 is one minus OutBounce at 0.2, which lies on the first arc.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 4 * 0.015625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.75f, 1 - 0.5f * 0.03125f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::OutExpo, 0.5f, 1 - 1.0f / 32},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::InBounce, 0.8f, 1 - 7.5625f * 0.04f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Easing::Name(c.ease) << " at " << c.t;
}

TEST(EasingTest, BackAndElasticOvershoot) {
    // InBack at 0.2 is 2.70158 * 0.008 - 1.70158 * 0.04, about -0.046; OutBack at 0.8 mirrors it
    // to about 1.046.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(EasingTest, OutFormsMirrorInForms) {
    // An Out form is its In form turned half a circle: OutQuad at 0.1 is 1 - 0.9 * 0.9 = 0.19.
    // Linear and the InOut forms have no such partner and are left out.
    const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad}, {Ease::InCubic, Ease::OutCubic},
                             {Ease::InQuart, Ease::OutQuart}, {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
                             {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack}, {Ease::InElastic, Ease::OutElastic},
                             {Ease::InBounce, Ease::OutBounce}};
    for (auto& p : pairs)
        for (float t : {0.1f, 0.35f, 0.5f, 0.8f})
            EXPECT_NEAR(Easing::Evaluate(p[1], t), 1 - Easing::Evaluate(p[0], 1 - t), 1e-5f) << Easing::Name(p[1]) << " " << t;
}

TEST(EasingTest, NamesRoundTripAndUnknownNamesFallBack) {
    for (Ease e : all) EXPECT_EQ(Easing::FromName(Easing::Name(e)), e);
    // Lookup ignores case, and a name it does not know, the empty one included, gives an empty
    // optional and not a default ease.
    EXPECT_EQ(Easing::FromName("inoutquad"), Ease::InOutQuad);
    EXPECT_EQ(Easing::FromName("OUTBOUNCE"), Ease::OutBounce);
    EXPECT_FALSE(Easing::FromName("Wobble").has_value());
    EXPECT_FALSE(Easing::FromName("").has_value());
    EXPECT_EQ(Easing::FromNameOr("Wobble", Ease::OutQuad), Ease::OutQuad);
}

/*
 * Checks that applying a clip at a given time writes its curve values into components on the child
 * objects that the curve paths name.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "platform/assets/Assets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {
TEST(AnimationBindings, ClipsDriveColourAlphaAndSprites) {
    QmTest::TestWorld world;
    // Each key is [time, value, in tangent, out tangent]. The tangents equal the slope of their
    // segment (-1 and 1), so both curves are straight lines, and time 0.25 gives 1 - 0.25 = 0.75
    // for the colour and 0.25 for the panel.
    ASSERT_TRUE(Assets::Get().LoadText(R"({"type": "AnimationClip", "name": "Fade", "length": 1,
        "curves": [{"path": "Sprite", "property": "color.a", "curve": [[0, 1, -1, -1], [1, 0, -1, -1]]},
                   {"path": "Panel", "property": "alpha", "curve": [[0, 0, 1, 1], [1, 1, 1, 1]]}]})", "fade.json"));
    auto* root = SceneObject::Create("root");
    auto* sprite = SceneObject::Create("Sprite", root)->AddComponent<SpriteRenderer>();
    auto* group = SceneObject::Create("Panel", root)->AddComponent<CanvasGroup>();
    Assets::Get().Find<AnimationClip>("Fade")->Apply(*root, 0.25f);
    EXPECT_NEAR(sprite->color.a, 0.75f, 1e-5);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-5);
    // A property nothing on the object can take is left alone.
    EXPECT_FALSE(AnimationBindings::ApplyFloat(*root, "color.a", 0.5f));
}
}  // namespace

// A pack unloaded under a live object and a document: every reference into it reads as none,
// says "missing" once, draws nothing for it, and never touches freed memory (the sanitizer
// build runs this too).
#include <gtest/gtest.h>

#include <new>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

struct Lamp : DataAsset {
    QM_TYPE(Lamp)
    int Brightness = 0;
    void Describe(FieldVisitor& f) override { f("Brightness", Brightness); }
};
QM_REGISTER_ASSET(Lamp);

// A component of the main scene that holds references into a level's pack.
struct LampPost : Component {
    QM_TYPE(LampPost)
    AssetRef<Lamp> Bulb;
    TemplateRef Spark;
    void Describe(FieldVisitor& f) override {
        f("Bulb", Bulb);
        f("Spark", Spark);
    }
};
QM_REGISTER_COMPONENT(LampPost);

const char* PackLamp = R"({"assets": [{"type": "Lamp", "name": "Bright", "Brightness": 7}]})";
const char* PackSpark = R"({"template": "Spark", "root": {"name": "Spark"}})";
const char* MainScene = R"({"scene": "Street", "objects": [{"name": "Post",
    "components": [{"type": "LampPost", "Bulb": "Bright", "Spark": "Spark"},
                   {"type": "SpriteRenderer", "sprite": "Glow"}]}]})";

size_t MissingWarnings(QmTest::TestWorld& world) {
    size_t n = 0;
    for (const auto& e : world.log().Entries())
        n += e.level == LogLevel::Warning && e.message.find("is missing") != std::string::npos;
    return n;
}

TEST(AssetRef, APackUnloadedUnderALiveObjectReadsMissingOnceAndDrawsNothing) {
    QmTest::TestWorld world;
    auto& assets = Assets::Get();
    assets.AddResource<Sprite>("Glow", Sprite::Solid("Glow", 4, 4, Color::White()), "pack:Harbour");
    ASSERT_TRUE(assets.LoadText(PackLamp, "lamps.json", "pack:Harbour"));
    ASSERT_TRUE(assets.LoadText(PackSpark, "spark.template.json", "pack:Harbour"));
    ASSERT_TRUE(assets.LoadText(MainScene, "street.scene.json", "builtin"));
    auto op = assets.LoadScene("Street");
    auto* cameraObject = SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    world.Step();
    ASSERT_TRUE(op->isDone && op->scene);
    SceneObject* post = op->scene->Find("Post");
    ASSERT_NE(post, nullptr);
    auto* holder = post->GetComponent<LampPost>();
    auto* renderer = post->GetComponent<SpriteRenderer>();
    ASSERT_NE(holder->Bulb.Get(), nullptr);
    EXPECT_EQ(holder->Bulb->Brightness, 7);
    ASSERT_NE(holder->Spark.Get(), nullptr);
    DrawList before;
    renderer->Draw(before, *camera);
    EXPECT_EQ(before.Commands().size(), 1u);

    assets.UnloadSource("pack:Harbour");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(holder->Bulb.Get(), nullptr);
        EXPECT_FALSE(holder->Bulb);
        EXPECT_TRUE(holder->Bulb.IsMissing());
        EXPECT_EQ(holder->Spark.Get(), nullptr);
        DrawList after;
        renderer->Draw(after, *camera);
        EXPECT_TRUE(after.Commands().empty());
        world.Step();
    }
    EXPECT_EQ(MissingWarnings(world), 3u) << "the asset, the template and the sprite, once each";
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "Data asset \"Bright\" is missing"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "Template \"Spark\" is missing"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "Sprite \"Glow\" is missing"));
    // The document writes the names it was given.
    Json written = WriteObjectTree(*post);
    EXPECT_NE(written.dump().find("\"Bulb\":\"Bright\""), std::string::npos) << written.dump();
}

TEST(AssetRef, AReplacedAssetIsMissingNotFollowed) {
    QmTest::TestWorld world;
    auto& assets = Assets::Get();
    ASSERT_TRUE(assets.LoadText(PackLamp, "lamps.json", "pack:A"));
    ASSERT_TRUE(assets.LoadText(PackSpark, "spark.template.json", "pack:A"));
    AssetRef<Lamp> lamp = assets.Find<Lamp>("Bright");
    TemplateRef spark = TemplateRef::Named("Spark");
    ASSERT_TRUE(lamp && spark);
    // The same names defined again by a later load: the old objects are gone.
    ASSERT_TRUE(assets.LoadText(R"({"assets": [{"type": "Lamp", "name": "Bright", "Brightness": 1}]})", "again.json", "pack:A"));
    ASSERT_TRUE(assets.LoadText(PackSpark, "spark-again.template.json", "pack:A"));
    EXPECT_EQ(lamp.Get(), nullptr);
    EXPECT_EQ(spark.Get(), nullptr);
    EXPECT_EQ(lamp.Name(), "Bright");
    EXPECT_NE(assets.Find<Lamp>("Bright"), nullptr);
}

// The animator tells controllers apart by instance id: one made where a freed one lived is new.
TEST(AssetRef, AControllerMadeAtTheAddressOfAFreedOneIsSeenAsNew) {
    QmTest::TestWorld world;
    auto* animator = SceneObject::Create("Animated")->AddComponent<Animator>();
    auto fill = [](AnimatorController& c, std::vector<std::string> states, const std::string& start) {
        c.SetAssetName("Ctrl");
        AnimatorLayer layer;
        layer.name = "Base Layer";
        for (auto& name : states) {
            AnimatorState s;
            s.name = name;
            layer.states.push_back(s);
        }
        layer.defaultState = start;
        c.layers.push_back(layer);
    };
    // Placement into one buffer makes the second controller live exactly where the first did.
    alignas(AnimatorController) unsigned char buffer[sizeof(AnimatorController)];
    auto* a = new (buffer) AnimatorController();
    fill(*a, {"Idle", "Walk"}, "Walk");
    animator->controller = a;
    world.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Base Layer.Walk");
    a->~AnimatorController();
    auto* b = new (buffer) AnimatorController();
    fill(*b, {"Run", "Jump"}, "Run");
    ASSERT_EQ(static_cast<void*>(a), static_cast<void*>(b));
    animator->controller = b;
    world.Step();
    // Taken for the old one, it would stay in the second state ("Jump").
    EXPECT_EQ(animator->CurrentStateName(), "Base Layer.Run");
    animator->controller = nullptr;
    b->~AnimatorController();
}

}  // namespace

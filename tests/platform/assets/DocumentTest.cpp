/*
 * Feeds small JSON documents to the asset system and checks what is built from them: data assets
 * that name each other, a template whose references point into itself, a scene that uses the
 * template, and the errors that broken documents give. DocLevel and Pointer give the documents an
 * asset type and a component type to name, and their Describe methods tie JSON keys to members.
 * The main test loads assets, then the template, then the scene, and goes on to copy the template
 * by hand. The parameterized suite gives BuildObjects one faulty object per case and looks for the
 * matching error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/assets/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

enum class Mood { NULL_, Calm, Busy };
}  // namespace
// These texts are what a document writes for a Mood, so "Busy" reads as Mood::Busy and a text
// outside the list, such as "Sleepy", is an error. The enumerator is spelled NULL_ because NULL is
// a standard macro; its document name has no underscore.
QM_ENUM_NAMES(Mood, {Mood::NULL_, "NULL"}, {Mood::Calm, "Calm"}, {Mood::Busy, "Busy"});

namespace {
struct DocLevel : DataAsset {
    QM_TYPE(DocLevel)
    int Episodes = 0;
    std::string Scene;
    // Written in a document as the name of another asset, not as an id.
    DocLevel* Next = nullptr;
    void Describe(FieldVisitor& f) override {
        f("Episodes", Episodes);
        f("Scene", Scene);
        f("Next", Next);
    }
};
QM_REGISTER_ASSET(DocLevel);

// A plain struct with no base class and a non-virtual Describe. It is read as a list element
// inside Pointer, and an error in it carries the whole path, such as Rewards[0].Count.
struct Reward {
    std::string Item;
    int Count = 0;
    void Describe(FieldVisitor& f) {
        f("Item", Item);
        f("Count", Count);
    }
};

// A component whose routine ticks while its partner (a reference inside the same copy) lives.
struct Pointer : Component {
    QM_TYPE(Pointer)
    Ref<SceneObject> Target;
    // The reference is typed: an id that belongs to something other than a Pointer is reported as
    // an error instead of being left null.
    Ref<Pointer> Partner;
    float Speed = 1;
    Mood State = Mood::NULL_;
    std::vector<Reward> Rewards;
    DocLevel* Level = nullptr;
    int ticks = 0;
    // Records the order of the hooks. It turns true only if OnAfterLoad runs while awake is still
    // false, so a component that woke before its fields were read would leave it false.
    bool loadedBeforeAwake = false;
    bool awake = false;
    void Describe(FieldVisitor& f) override {
        // Leaving out this key is an error. The other keys may be absent, as in the Lid's Pointer,
        // which gives nothing but Target.
        f.Required("Target", Target);
        f("Partner", Partner);
        f("Speed", Speed);
        f("State", State);
        f("Rewards", Rewards);
        f("Level", Level);
    }
    void OnAfterLoad() override { loadedBeforeAwake = !awake; }
    void Awake() override { awake = true; }
    // Counts before it waits, so the first tick falls in the first step of the routine and not one
    // frame later. The loop has no exit of its own; the routine ends when its owner is destroyed.
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await WaitFrames(1);
        }
    }
};
QM_REGISTER_COMPONENT(Pointer);

// Level1 names Level2, which stands after it in the list, so the link can't depend on the target
// having been read first.
const char* LevelDoc = R"({"assets": [
  {"type": "DocLevel", "name": "Level1", "Episodes": 9, "Scene": "Forest", "Next": "Level2"},
  {"type": "DocLevel", "name": "Level2", "Episodes": 4, "Scene": "Harbour"}]})";

// Ids 1 to 4 are the Crate, its Pointer, the Lid and the Lid's Pointer. The Crate refers down to 3
// and 4 and the Lid refers back up to 1, so neither object can be finished before the other
// exists.
const char* TemplateDoc = R"({"template": "Crate", "root": {
  "name": "Crate", "id": 1, "position": [1, 2],
  "components": [{"type": "Pointer", "id": 2, "Target": {"ref": 3}, "Partner": {"ref": 4},
                  "Speed": 2.5, "State": "Busy", "Level": "Level1",
                  "Rewards": [{"Item": "Magnet", "Count": 2}]}],
  "children": [{"name": "Lid", "id": 3,
                "components": [{"type": "Pointer", "id": 4, "Target": {"ref": 1}}]}]}})";

// Left and Right sit at different x positions so that copies placed under them show whether a
// template position is local. The Stocked entry gives its own name and position in place of the
// template's.
const char* SceneDoc = R"({"scene": "Yard", "objects": [
  {"name": "World", "children": [{"name": "Left", "position": [-5, 0]}, {"name": "Right", "position": [5, 0]}]},
  {"name": "Shelf", "id": 7, "children": [{"template": "Crate", "name": "Stocked", "position": [0, 3]}]}]})";

TEST(Document, SceneTemplateAndAssetsWithCopiesThatPointIntoThemselves) {
    QmTest::TestWorld world;
    Assets& assets = Assets::Get();
    ASSERT_TRUE(assets.LoadText(LevelDoc, "levels.json"));
    ASSERT_TRUE(assets.LoadText(TemplateDoc, "crate.template.json"));
    ASSERT_TRUE(assets.LoadText(SceneDoc, "yard.scene.json"));
    auto* level = assets.Find<DocLevel>("Level1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Episodes, 9);
    EXPECT_EQ(level->Next, assets.Find<DocLevel>("Level2"));

    auto op = assets.LoadScene("Yard");
    // The load is an operation that completes during a step, so its scene is read only after
    // isDone and failed have been checked.
    world.Step();
    ASSERT_TRUE(op->isDone);
    ASSERT_FALSE(op->failed) << op->error;
    Scene* yard = op->scene;
    SceneObject* stocked = yard->Find("Shelf/Stocked");
    ASSERT_NE(stocked, nullptr);
    EXPECT_NE(stocked->Find("Lid"), nullptr);
    // The 3 comes from the scene entry and replaces the template's y of 2.
    EXPECT_NEAR(stocked->GetTransform().Position().y, 3, 1e-5);

    SceneObject* left = yard->Find("World/Left");
    SceneObject* right = yard->Find("World/Right");
    const Template* crate = assets.FindTemplate("Crate");
    SceneObject* a = Instantiate(*crate, left);
    SceneObject* b = Instantiate(*crate, right);
    ASSERT_TRUE(a && b);
    // Both copies are checked against their own Lid, since ids in the template must be mapped anew
    // for each copy. The Level asset is the exception: both copies point to the one shared
    // instance.
    for (SceneObject* copy : {a, b}) {
        auto* p = copy->GetComponent<Pointer>();
        auto* lid = copy->Find("Lid");
        EXPECT_EQ(p->Target.Get(), lid);
        EXPECT_EQ(p->Partner.Get(), lid->GetComponent<Pointer>());
        EXPECT_EQ(lid->GetComponent<Pointer>()->Target.Get(), copy);
        EXPECT_FLOAT_EQ(p->Speed, 2.5f);
        EXPECT_EQ(p->State, Mood::Busy);
        ASSERT_EQ(p->Rewards.size(), 1u);
        EXPECT_EQ(p->Rewards[0].Item, "Magnet");
        EXPECT_EQ(p->Level, level);
        EXPECT_TRUE(p->loadedBeforeAwake);
    }
    EXPECT_NEAR(a->GetTransform().Position().x, -4, 1e-5);  // template position is local to the parent
    // The template's x of 1 is added to the parent's: -5 + 1 = -4 on the left, 5 + 1 = 6 here.
    EXPECT_NEAR(b->GetTransform().Position().x, 6, 1e-5);

    auto* pa = a->GetComponent<Pointer>();
    auto* pb = b->GetComponent<Pointer>();
    pa->StartRoutine(pa->Tick());
    pb->StartRoutine(pb->Tick());
    world.Step(2);
    Destroy(a);
    world.Step(3);
    // One tick when the routine starts, two from the first steps and three after the other copy is
    // destroyed: 1 + 2 + 3 = 6.
    EXPECT_EQ(pb->ticks, 6);
    EXPECT_EQ(left->ChildCount(), 0u);
    // The routine of the destroyed copy is gone, leaving the one on b.
    EXPECT_EQ(world.engine().Routines().RunningCount(), 1u);

    // A live copy keeps outside references as they were and inside ones in the copy.
    SceneObject* c = Instantiate(*b, left);
    ASSERT_NE(c, nullptr);
    // In b this reference led to b's Lid, so a plain copy of the pointer would fail here.
    EXPECT_EQ(c->GetComponent<Pointer>()->Target.Get(), c->Find("Lid"));
    EXPECT_EQ(c->Name(), b->Name() + "(Clone)");
}

struct BadCase {
    // Becomes the gtest parameter name, so it must be unique and made of ASCII letters and digits.
    const char* name;
    const char* document;
    const char* expected;  // part of the one error line
};

class BadDocuments : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDocuments, GiveOneClearErrorAndBuildNothing) {
    QmTest::TestWorld world;
    // With the levels loaded, the UnknownAsset case fails because of the name Level9 and not
    // because there are no data assets at all.
    Assets::Get().LoadText(LevelDoc, "levels.json");
    const BadCase& c = GetParam();
    Json j;
    std::string error;
    BuildResult r;
    // A document that does not parse never reaches BuildObjects. Its error is put in the same
    // result, whose ok is then expected to be false by default, so one set of checks serves both
    // ways of failing.
    if (!ParseJson(c.document, "bad.template.json", j, error)) {
        r.error = error;
    } else {
        r = BuildObjects({j}, "bad.template.json", nullptr, nullptr);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("bad.template.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    // A failed build must leave nothing half made: no Pointer component and no root object in the
    // active scene.
    EXPECT_TRUE(FindObjectsOfType<Pointer>(true).empty());
    EXPECT_EQ(world.engine().ActiveScene()->RootCount(), 0u);
}

// Most cases give A the id 1 and aim Target at it, so the required field is satisfied and the
// fault under test is the one reported. The expected texts also fix how a place is named: the
// object path (A/B), the component, then the field.
INSTANTIATE_TEST_SUITE_P(Document, BadDocuments, ::testing::Values(
    BadCase{"MalformedJson", R"({"name": "A", )", "malformed JSON at line 1"},
    BadCase{"UnknownType", R"({"name": "A", "components": [{"type": "Nope"}]})", "object \"A\": unknown component type \"Nope\""},
    BadCase{"MissingRequiredReference", R"({"name": "A", "components": [{"type": "Pointer"}]})",
            "object \"A\" component Pointer field \"Target\": required field is missing"},
    BadCase{"DanglingReference", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Pointer", "Target": {"ref": 99}}]}]})",
            "object \"A/B\" component Pointer field \"Target\": dangling reference to id 99"},
    BadCase{"WrongFieldType", R"({"name": "A", "id": 1, "components": [{"type": "Pointer", "Target": {"ref": 1}, "Speed": "fast"}]})",
            "field \"Speed\": expected a number"},
    BadCase{"WrongEnumName", R"({"name": "A", "id": 1, "components": [{"type": "Pointer", "Target": {"ref": 1}, "State": "Sleepy"}]})",
            "field \"State\": unknown value \"Sleepy\""},
    BadCase{"WrongNestedField", R"({"name": "A", "id": 1, "components": [{"type": "Pointer", "Target": {"ref": 1}, "Rewards": [{"Count": "two"}]}]})",
            "field \"Rewards[0].Count\": expected a whole number"},
    BadCase{"UnknownAsset", R"({"name": "A", "id": 1, "components": [{"type": "Pointer", "Target": {"ref": 1}, "Level": "Level9"}]})",
            "dangling reference to data asset \"Level9\""},
    BadCase{"IdUsedTwice", R"({"name": "A", "id": 1, "children": [{"name": "B", "id": 1}]})", "id 1 is used twice"},
    BadCase{"ReferenceOfWrongType", R"({"name": "A", "id": 1, "components": [{"type": "Pointer", "Target": {"ref": 1}, "Partner": {"ref": 2}}],
            "children": [{"name": "B", "id": 2}]})", "id 2 is not a Pointer"}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown key costs a warning and the scene still loads, while a missing template fails the
// whole load.
TEST(Document, UnknownFieldsWarnAndMissingTemplateFailsTheScene) {
    QmTest::TestWorld world;
    ASSERT_TRUE(Assets::Get().LoadText(R"({"scene": "S", "objects": [{"name": "A", "colour": 3}]})", "s.json"));
    auto op = Assets::Get().LoadScene("S");
    world.Step();
    EXPECT_FALSE(op->failed);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "s.json: object \"A\": unknown field \"colour\" ignored"));

    ASSERT_TRUE(Assets::Get().LoadText(R"({"scene": "T", "objects": [{"template": "Missing"}]})", "t.json"));
    auto bad = Assets::Get().LoadScene("T");
    world.Step();
    EXPECT_TRUE(bad->failed);
    EXPECT_NE(bad->error.find("no template named \"Missing\""), std::string::npos);
    // The failed load must not leave an empty scene T behind.
    EXPECT_EQ(world.engine().FindScene("T"), nullptr);
}
}  // namespace

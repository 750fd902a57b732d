// Data-asset loads that go partly wrong: what stays, what goes, and nothing left pointing at freed memory.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// An asset that can point at another of its kind. The loadedCalls counter lets the tests see that
// OnLoaded ran exactly once on an asset that stayed.
struct LinkAsset : DataAsset {
    QM_TYPE(LinkAsset)
    int Count = 0;
    // A plain pointer, filled from the name in the document. It would dangle if the asset it names
    // were dropped alone, which is why assets that name a failed one go too.
    LinkAsset* Next = nullptr;
    int loadedCalls = 0;
    void Describe(FieldVisitor& f) override {
        f("Count", Count);
        f("Next", Next);
        // Throws after the fields have been visited, and only while reading, for a document that
        // has an "Explode" key.
        if (f.IsReading() && f.Node().contains("Explode")) throw std::runtime_error("exploded");
    }
    void OnLoaded() override { ++loadedCalls; }
};
QM_REGISTER_ASSET(LinkAsset);

class AssetLoadTest : public QmTest::WorldTest {};

TEST_F(AssetLoadTest, ASecondDefinitionInOneLoadReplacesTheFirst) {
    // B names A before the second definition appears, yet it must end up pointing at the A that
    // stays, with Count 2. A repeated name is only a warning, so the load still succeeds.
    EXPECT_TRUE(Assets::Get().LoadText(R"({"assets": [
        {"type": "LinkAsset", "name": "A", "Count": 1},
        {"type": "LinkAsset", "name": "B", "Next": "A"},
        {"type": "LinkAsset", "name": "A", "Count": 2}]})", "twice.json"));
    auto* a = Assets::Get().Find<LinkAsset>("A");
    auto* b = Assets::Get().Find<LinkAsset>("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Count, 2);
    EXPECT_EQ(b->Next, a);
    EXPECT_EQ(a->loadedCalls, 1);
    EXPECT_EQ(Assets::Get().FindAll<LinkAsset>().size(), 2u);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "\"A\" is defined twice"));
}

struct FailCase {
    const char* name;
    const char* document;
    const char* expected;  // part of an error line
};

// The base fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class AssetFailures : public AssetLoadTest, public ::testing::WithParamInterface<FailCase> {};

// "Bad" fails to read; "Good" names it, so it goes too; "Free" stays.
TEST_P(AssetFailures, AssetsNamingAFailedOneGoWithIt) {
    const FailCase& c = GetParam();
    // The load reports failure even though "Free" is kept.
    EXPECT_FALSE(Assets::Get().LoadText(c.document, "chain.json"));
    EXPECT_EQ(Assets::Get().FindAsset("Bad"), nullptr);
    EXPECT_EQ(Assets::Get().FindAsset("Good"), nullptr);
    // "Chained" names "Good" and not "Bad", so the removal has to spread over more than one link.
    EXPECT_EQ(Assets::Get().FindAsset("Chained"), nullptr);
    ASSERT_NE(Assets::Get().Find<LinkAsset>("Free"), nullptr);
    EXPECT_EQ(Assets::Get().Find<LinkAsset>("Free")->loadedCalls, 1);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, c.expected));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "\"Good\" names \"Bad\", which failed to load"));
}

// The two cases fail in different ways, by a value of the wrong type and by an exception from
// Describe. They also list "Chained" and "Good" in opposite orders, so the result may not depend
// on which comes first.
INSTANTIATE_TEST_SUITE_P(AssetLoad, AssetFailures, ::testing::Values(
    FailCase{"WrongField", R"({"assets": [
        {"type": "LinkAsset", "name": "Chained", "Next": "Good"},
        {"type": "LinkAsset", "name": "Good", "Next": "Bad"},
        {"type": "LinkAsset", "name": "Bad", "Count": "many"},
        {"type": "LinkAsset", "name": "Free"}]})", "field \"Count\": expected a whole number"},
    FailCase{"ThrowingDescribe", R"({"assets": [
        {"type": "LinkAsset", "name": "Good", "Next": "Bad"},
        {"type": "LinkAsset", "name": "Chained", "Next": "Good"},
        {"type": "LinkAsset", "name": "Bad", "Explode": true},
        {"type": "LinkAsset", "name": "Free"}]})", "could not be read: exploded"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

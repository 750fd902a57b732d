// The frame's Update and LateUpdate passes reach exactly the components whose type has the hook,
// however the component was made, and a hook that throws stops only itself.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/assets/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

struct Counts {
    int update = 0, late = 0;
};

// Updates only.
struct Ticker : Component {
    QM_TYPE(Ticker)
    Counts counts;
    void Update() override { ++counts.update; }
};
// Both hooks, one of them from its base.
struct LateTicker : Ticker {
    QM_TYPE(LateTicker)
    void LateUpdate() override { ++counts.late; }
};
// Made without its own type name: it must still get both hooks.
struct UnnamedLateTicker : Ticker {
    void LateUpdate() override { ++counts.late; }
};
// Neither hook.
struct Still : Component {
    QM_TYPE(Still)
    int value = 0;
};
// Registered by name, as documents make components.
struct NamedTicker : Component {
    QM_TYPE(NamedTicker)
    Counts counts;
    void Update() override { ++counts.update; }
    void LateUpdate() override { ++counts.late; }
};
QM_REGISTER_COMPONENT(NamedTicker);

struct Failing : Component {
    QM_TYPE(Failing)
    bool plain = false;  // throws something that is not a std::exception
    void Update() override {
        if (plain) throw 7;
        throw std::runtime_error("update failed");
    }
    void LateUpdate() override { throw std::runtime_error("late update failed"); }
};

}  // namespace

TEST(UpdateDispatch, EachTypeGetsTheHooksItHas) {
    QmTest::TestWorld world;
    auto* ticker = SceneObject::Create("t")->AddComponent<Ticker>();
    auto* late = SceneObject::Create("l")->AddComponent<LateTicker>();
    auto* unnamed = SceneObject::Create("u")->AddComponent<UnnamedLateTicker>();
    SceneObject::Create("s")->AddComponent<Still>();
    auto* byName = static_cast<NamedTicker*>(
        SceneObject::Create("n")->AddComponent(TypeRegistry::CreateComponent("NamedTicker")));
    std::unique_ptr<Component> made = std::make_unique<UnnamedLateTicker>();
    auto* handed = static_cast<UnnamedLateTicker*>(SceneObject::Create("h")->AddComponent(std::move(made)));
    world.Step(3);  // the first frame runs the Starts and then the hooks
    struct Case { const char* name; Counts got; Counts expected; };
    const Case cases[] = {
        {"Ticker", ticker->counts, {3, 0}},
        {"LateTicker", late->counts, {3, 3}},
        {"UnnamedLateTicker", unnamed->counts, {3, 3}},
        {"NamedTicker by name", byName->counts, {3, 3}},
        {"handed over as a Component", handed->counts, {3, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.update, c.expected.update) << c.name;
        EXPECT_EQ(c.got.late, c.expected.late) << c.name;
    }
}

TEST(UpdateDispatch, ActivityChangesStopAndResumeTheHooks) {
    QmTest::TestWorld world;
    auto* parent = SceneObject::Create("p");
    auto* late = SceneObject::Create("c", parent)->AddComponent<LateTicker>();
    world.Step();
    late->SetEnabled(false);
    EXPECT_FALSE(late->IsActiveAndEnabled());
    world.Step();
    late->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_FALSE(late->IsActiveAndEnabled());
    world.Step();
    auto* other = SceneObject::Create("o");
    late->Object().SetParent(other);  // out from under the inactive parent
    EXPECT_TRUE(late->IsActiveAndEnabled());
    world.Step();
    EXPECT_EQ(late->counts.update, 2);
    EXPECT_EQ(late->counts.late, 2);
}

TEST(UpdateDispatch, AThrowingHookIsLoggedAndThePassGoesOn) {
    QmTest::TestWorld world;
    SceneObject::Create("f")->AddComponent<Failing>();
    SceneObject::Create("g")->AddComponent<Failing>()->plain = true;
    auto* after = SceneObject::Create("a")->AddComponent<LateTicker>();
    world.Step(2);
    EXPECT_EQ(after->counts.update, 2);
    EXPECT_EQ(after->counts.late, 2);
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "Failing.Update"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "Failing.LateUpdate"));
    EXPECT_EQ(world.log().Count(LogLevel::Exception), 8u);  // two components, both hooks, two frames
}

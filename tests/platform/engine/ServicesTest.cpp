/*
 * Checks the registry that hands out one shared instance per type, made on demand, replaced by Set
 * and dropped by ResetAll. The slots are global to the process, so tests clear them with ResetAll
 * or set what they need first.
 */
#include "platform/engine/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
using Platform::Services;

// An interface with a default of its own, one that is its own default, and one without.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
    // Defined further down, because it needs the complete PlainGreeter, which itself derives from
    // this interface.
    static std::shared_ptr<IGreeter> CreateDefault();
};
struct PlainGreeter : IGreeter {
    std::string Greet() const override { return "hello"; }
};
struct LoudGreeter : IGreeter {
    std::string Greet() const override { return "HELLO"; }
};
std::shared_ptr<IGreeter> IGreeter::CreateDefault() { return std::make_shared<PlainGreeter>(); }

struct Counter {
    int value = 0;
};
struct IPanel {
    virtual ~IPanel() = default;
};

int resetsRun = 0;
QM_SERVICE_RESET("test counter", [] { ++resetsRun; });

TEST(Services, GetMakesTheDefaultOnceAndSetReplacesIt) {
    Services::ResetAll();
    EXPECT_EQ(Services::Find<IGreeter>(), nullptr) << "nothing is made before it is asked for";
    EXPECT_EQ(Services::Get<IGreeter>().Greet(), "hello");
    EXPECT_EQ(&Services::Get<IGreeter>(), Services::Find<IGreeter>());
    Services::Set<IGreeter>(std::make_shared<LoudGreeter>());
    EXPECT_EQ(Services::Get<IGreeter>().Greet(), "HELLO");
    // Empties the slot, so the next Get builds a new default through CreateDefault.
    Services::Set<IGreeter>(nullptr);
    EXPECT_EQ(Services::Get<IGreeter>().Greet(), "hello") << "null puts the default back";

    Services::Get<Counter>().value = 5;  // a plain class is its own default
    EXPECT_EQ(Services::Get<Counter>().value, 5);
    EXPECT_EQ(Services::Find<IPanel>(), nullptr) << "an interface without a default is only found";
}

TEST(Services, ResetAllDropsEveryInstanceAndRunsTheRegisteredResets) {
    Services::Set<IGreeter>(std::make_shared<LoudGreeter>());
    Services::Get<Counter>().value = 9;
    struct Panel : IPanel {};
    Services::Set<IPanel>(std::make_shared<Panel>());
    // Other tests in the same process also run the resets, so the difference is compared and not
    // the total.
    int before = resetsRun;
    Services::ResetAll();
    EXPECT_EQ(resetsRun, before + 1);
    EXPECT_EQ(Services::Get<IGreeter>().Greet(), "hello");
    EXPECT_EQ(Services::Get<Counter>().value, 0);
    EXPECT_EQ(Services::Find<IPanel>(), nullptr);
    EXPECT_GE(Services::ResetCount(), 1u);
}

TEST(Services, AnInstanceThatAsksForItsSlotWhileItGoesFindsTheNewOne) {
    struct Watcher : IGreeter {
        std::string* seen;
        explicit Watcher(std::string* s) : seen(s) {}
        // Runs while Set is replacing this instance. The new one must already be in the slot by
        // then, which is why seen reads "HELLO" and not "watcher".
        ~Watcher() override { *seen = Services::Get<IGreeter>().Greet(); }
        std::string Greet() const override { return "watcher"; }
    };
    std::string seen;
    Services::Set<IGreeter>(std::make_shared<Watcher>(&seen));
    Services::Set<IGreeter>(std::make_shared<LoudGreeter>());
    EXPECT_EQ(seen, "HELLO");
    // Keeps the LoudGreeter from staying in the slot for a later test.
    Services::ResetAll();
}

}  // namespace

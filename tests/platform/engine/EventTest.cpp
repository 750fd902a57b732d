/*
 * Checks how an Event treats its listeners while a raise is in progress, and how a Subscription
 * ties a listener to its own lifetime. The table-driven part gives numbered listeners one
 * behaviour apiece, raises twice and compares the string of indices they append with the expected
 * one. The second raise shows what the first left behind, such as a removed or an added listener.
 * The plain tests cover moved subscriptions, logged exceptions and an event destroyed from inside
 * its own raise.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {
// One listener's behaviour during a raise.
enum class Act { Record, RemoveNext, RemoveSelf, AddNew, Throw, RaiseAgain };

struct Case {
    const char* name;
    std::vector<Act> listeners;
    std::string firstRaise;   // listener indices called, in order ("n" = the one added)
    std::string secondRaise;
};

class EventRaiseRules : public ::testing::TestWithParam<Case> {};

TEST_P(EventRaiseRules, FollowsTheRules) {
    QmTest::TestWorld world;
    const Case& c = GetParam();
    Event<int> event;
    std::string calls;
    // Sized before the first listener is added and not resized later, so a listener can reset its
    // own or its neighbour's slot by index.
    std::vector<Subscription> subs(c.listeners.size());
    Subscription added;
    bool reentered = false;
    for (size_t i = 0; i < c.listeners.size(); ++i) {
        Act act = c.listeners[i];
        // i and act are copied because they end with the loop pass; what is captured by reference
        // must outlive both raises.
        subs[i] = event.Add([&, i, act](int) {
            calls += std::to_string(i);
            switch (act) {
                case Act::Record: break;
                case Act::RemoveNext: if (i + 1 < subs.size()) subs[i + 1].Reset(); break;
                case Act::RemoveSelf: subs[i].Reset(); break;
                case Act::AddNew: if (!added.Connected()) added = event.Add([&](int) { calls += "n"; }); break;
                case Act::Throw: throw std::runtime_error("listener failed");
                // The flag stops endless recursion. With three listeners the outer raise writes 0
                // and 1, the nested one 012, then the outer one 2, which gives "010122".
                case Act::RaiseAgain: if (!reentered) { reentered = true; event.Raise(0); } break;
            }
        });
    }
    event.Raise(1);
    EXPECT_EQ(calls, c.firstRaise);
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, c.secondRaise);
}

INSTANTIATE_TEST_SUITE_P(Event, EventRaiseRules, ::testing::Values(
    Case{"InOrder", {Act::Record, Act::Record, Act::Record}, "012", "012"},
    Case{"RemovedDuringRaiseIsNotCalled", {Act::RemoveNext, Act::Record, Act::Record}, "02", "02"},
    Case{"RemoveSelfStillFinishesRaise", {Act::RemoveSelf, Act::Record}, "01", "1"},
    Case{"AddedDuringRaiseWaitsForNext", {Act::AddNew, Act::Record}, "01", "01n"},
    Case{"ThrowingListenerDoesNotStopOthers", {Act::Record, Act::Throw, Act::Record}, "012", "012"},
    Case{"NestedRaiseCallsEveryoneAgain", {Act::Record, Act::RaiseAgain, Act::Record}, "010122", "012"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Event, SubscriptionDisconnectsWhenDestroyedAndOutlivesEvent) {
    QmTest::TestWorld world;
    int calls = 0;
    Subscription outer;
    {
        Event<> e;
        {
            Subscription s = e.Add([&] { ++calls; });
            e.Raise();
        }
        e.Raise();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(e.ListenerCount(), 0u);
        outer = e.Add([&] { ++calls; });
        // The connection travels with the move: the raise below still reaches the listener, and
        // moving it back lets it leave the block that ends the event.
        Subscription moved = std::move(outer);
        e.Raise();
        EXPECT_EQ(calls, 2);
        outer = std::move(moved);
    }
    // The event is gone; resetting the subscription must be harmless.
    outer.Reset();
    EXPECT_FALSE(outer.Connected());
}

TEST(Event, ThrowingListenerIsLogged) {
    QmTest::TestWorld world;
    Event<> e;
    auto s = e.Add([] { throw std::runtime_error("boom"); });
    e.Raise();
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "boom"));
}

TEST(Event, ListenerMayDestroyTheEventOwner) {
    QmTest::TestWorld world;
    auto owner = std::make_unique<Event<>>();
    int after = 0;
    auto s1 = owner->Add([&] { owner.reset(); });
    auto s2 = owner->Add([&] { ++after; });
    owner->Raise();
    EXPECT_EQ(after, 1);  // the raise finished on its own copy of the listener list
}
}  // namespace

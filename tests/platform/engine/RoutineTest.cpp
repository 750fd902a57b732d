/*
 * Checks when coroutine routines resume, and what ends them early: a stop, an exception,
 * deactivation, or the loss of their owner. A case starts routines on a Host component and steps
 * the world, while routines and the case itself append marks to one global trace. A "~" mark comes
 * from a Guard inside the coroutine frame, so its place in the trace shows when that frame was
 * destroyed. The tests after the table check logging and that no routine is left running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "support/TestWorld.h"

using namespace Platform;

namespace {
// Shared by the tests here, so a test clears it before it starts its routines.
std::string trace;

struct Host : Component {
    QM_TYPE(Host)
};

// Writes its mark into the trace when destroyed, i.e. when the routine frame is torn down.
struct Guard {
    std::string mark;
    ~Guard() { trace += mark; }
};

// mark is taken by value because a coroutine copies its parameters into its frame, where they
// outlast the caller's temporaries. A finished run leaves "x~x", one cut short just "~x".
Routine Frames(int n, std::string mark) {
    Guard g{"~" + mark};
    co_await WaitFrames(n);
    trace += mark;
}

Routine Seconds(float s, bool realtime, std::string mark) {
    if (realtime) co_await WaitSecondsRealtime(s);
    else co_await WaitSeconds(s);
    trace += mark;
}

// The first mark is written as soon as the routine starts. A wait also follows the last mark, so
// the guard's mark comes one frame after it.
Routine Ticker(std::string mark, int count) {
    Guard g{"~" + mark};
    for (int i = 0; i < count; ++i) {
        trace += mark;
        co_await WaitFrames(1);
    }
}

struct RoutineCase {
    const char* name;
    std::function<void(QmTest::TestWorld&, Host&)> run;
    std::string expected;
};

class RoutineLifetime : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineLifetime, Holds) {
    QmTest::TestWorld world;
    trace.clear();
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    GetParam().run(world, *host);
    EXPECT_EQ(trace, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Routine, RoutineLifetime, ::testing::Values(
    RoutineCase{"WaitFramesCountsFrames", [](auto& w, Host& h) {
        h.StartRoutine(Frames(3, "x"));
        // The number is added after the step, so a routine resumed in the third frame writes
        // before the "3".
        for (int i = 1; i <= 4; ++i) { w.Step(); trace += std::to_string(i); }
    }, "12x~x34"},
    RoutineCase{"ScaledSecondsFollowTimeScale", [](auto& w, Host& h) {
        Time::SetTimeScale(0.5f);
        h.StartRoutine(Seconds(1, false, "s"));
        h.StartRoutine(Seconds(1, true, "r"));
        // One real second at half speed is 0.5 scaled seconds: the realtime wait ends, the scaled
        // one needs the second call.
        w.StepSeconds(1);
        trace += "|";
        w.StepSeconds(1);
    }, "r|s"},
    RoutineCase{"ZeroTimeScaleFreezesScaledWaits", [](auto& w, Host& h) {
        Time::SetTimeScale(0);
        h.StartRoutine(Seconds(0.1f, false, "s"));
        w.StepSeconds(5);
        trace += "|";
        Time::SetTimeScale(1);
        w.StepSeconds(0.2);
    }, "|s"},
    RoutineCase{"WaitUntilChecksFromNextFrame", [](auto& w, Host& h) {
        bool flag = true;
        // The flag goes in as a parameter because captures would live in the temporary lambda,
        // which is gone when the routine resumes. The flag is already true, yet "0" comes first.
        h.StartRoutine([](bool* f) -> Routine { co_await WaitUntil([f] { return *f; }); trace += "u"; }(&flag));
        trace += "0";
        w.Step();
    }, "0u"},
    // Started from an Update, a zero wait still ends on a later frame: routines step after Updates.
    RoutineCase{"ZeroSecondsFromUpdateResumesNextFrame", [](auto& w, Host& h) {
        struct Starter : Component {
            bool started = false;
            void Update() override {
                trace += "u" + std::to_string(Time::FrameCount());
                if (started) return;
                started = true;
                StartRoutine([]() -> Routine {
                    co_await WaitSeconds(0);
                    trace += "r" + std::to_string(Time::FrameCount());
                }());
            }
        };
        h.Object().AddComponent<Starter>();
        w.Step(3);
    }, "u1u2r2u3"},
    RoutineCase{"ParentWaitsForChild", [](auto& w, Host& h) {
        h.StartRoutine([](Host* self) -> Routine {
            trace += "a";
            // Waits on the handle of a routine that is already running; the child's guard has gone
            // by the time "b" is written.
            co_await self->StartRoutine(Frames(2, "c"));
            trace += "b";
            co_await Frames(1, "n");  // nested without a handle
            trace += "e";
        }(&h));
        w.Step(5);
    }, "ac~cbn~ne"},
    RoutineCase{"OwnerDestroyedMidWaitIsNeverResumed", [](auto& w, Host& h) {
        h.StartRoutine(Frames(2, "x"));
        w.Step();
        // One of the two frames has passed, so the wait would end in the next step. The mark from
        // Destroy prevents that, and the frame goes without writing "x".
        Destroy(&h.Object());
        w.Step(3);
    }, "~x"},
    RoutineCase{"DeactivationStopsButDisablingDoesNot", [](auto& w, Host& h) {
        h.StartRoutine(Ticker("t", 3));
        h.SetEnabled(false);
        w.Step();
        h.Object().SetActive(false);
        w.Step(2);
    }, "tt~t"},
    RoutineCase{"StopRunsDestructorsAtOnce", [](auto& w, Host& h) {
        RoutineHandle r = h.StartRoutine(Ticker("t", 10));
        w.Step();
        // The guard's mark comes before the "|", so the frame is destroyed inside this call.
        h.StopRoutine(r);
        trace += "|";
        r.Stop();  // handles are weak: stopping twice is harmless
        EXPECT_FALSE(r.IsRunning());
        w.Step();
    }, "tt~t|"},
    RoutineCase{"RoutineThatStopsItselfEndsAtItsNextWait", [](auto& w, Host& h) {
        h.StartRoutine([](Host* self) -> Routine {
            Guard g{"~s"};
            co_await WaitFrames(1);
            // A coroutine may be destroyed only while suspended, so the stop takes hold at the
            // next co_await and "after" is still written.
            self->StopAllRoutines();
            trace += "after";
            co_await WaitFrames(1);
            trace += "never";
        }(&h));
        w.Step(3);
    }, "after~s"},
    RoutineCase{"StartedDuringIterationWaitsForNextPass", [](auto& w, Host& h) {
        h.StartRoutine([](Host* self) -> Routine {
            co_await WaitFrames(1);
            // Runs up to its first wait inside this call, hence "n" before "|", and is not resumed
            // again in the pass under way.
            self->StartRoutine(Ticker("n", 2));
            trace += "|";
        }(&h));
        w.Step();
        trace += "/";
        w.Step(2);
    }, "n|/n~n"},
    RoutineCase{"StoppedLaterInTheSamePassIsNotResumed", [](auto& w, Host& h) {
        // The first routine needs the handle's address before the second one exists; the handle is
        // filled in before the first step.
        auto* later = new RoutineHandle();
        h.StartRoutine([](RoutineHandle* victim) -> Routine {
            co_await WaitFrames(1);
            victim->Stop();
            trace += "k";
        }(later));
        *later = h.StartRoutine(Ticker("v", 5));
        w.Step(2);
        delete later;
    }, "v~vk"},
    RoutineCase{"ExceptionEndsOnlyThatRoutine", [](auto& w, Host& h) {
        h.StartRoutine([]() -> Routine {
            Guard g{"~e"};
            co_await WaitFrames(1);
            // Unwinding destroys the guard, so "~e" appears in the first step, before the other
            // routine's second "t".
            throw std::runtime_error("routine failed");
        }());
        h.StartRoutine(Ticker("t", 2));
        w.Step(2);
    }, "t~et~t"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, ExceptionIsLoggedAndUnstartedRoutineFreesItsFrame) {
    QmTest::TestWorld world;
    trace.clear();
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    host->StartRoutine([]() -> Routine {
        co_await WaitFrames(1);
        throw std::runtime_error("routine failed");
    }(), "Failing");
    world.Step();
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "routine failed"));
    // The name given to StartRoutine shows up in the log.
    EXPECT_TRUE(world.log().Contains("Failing"));
    {
        Routine never = Frames(1, "u");  // created but never started: its body never runs
    }
    EXPECT_EQ(trace, "");  // and its frame is freed (the sanitizer run checks for the leak)
    EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
}

// A routine captured a component's `this`; destroying the component alone must stop it.
TEST(Routine, DestroyingOnlyTheOwningComponentStopsIt) {
    QmTest::TestWorld world;
    trace.clear();
    struct Counter : Component {
        int ticks = 0;
        // The frame holds a plain this pointer that does not keep the component alive, so resuming
        // after its destruction would touch freed memory.
        Routine Count() {
            for (;;) {
                ++ticks;
                trace += "c";
                co_await WaitFrames(1);
            }
        }
    };
    auto* obj = SceneObject::Create("o");
    auto* counter = obj->AddComponent<Counter>();
    counter->StartRoutine(counter->Count());
    world.Step();
    Destroy(counter);
    world.Step(3);
    EXPECT_EQ(trace, "cc");
    EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
}
}  // namespace

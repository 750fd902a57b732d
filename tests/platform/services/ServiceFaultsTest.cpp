/*
 * Checks that a fake outside service can be made to fail on demand, and that such faults do not
 * carry over into the next run. A fault is kept per service name and can come from a setting or
 * from the console's fault command. The fake ad service looks its fault up when called, queues a
 * matching answer and delivers it on Poll. The last test covers the rules of the answer type and
 * of parsing fault names.
 */
#include "platform/services/ServiceFaults.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/services/DevConsole.h"
#include "platform/services/ServiceAnswer.h"
#include "platform/services/Settings.h"
#include "support/TestWorld.h"

namespace Platform {
namespace {

// A fake of an outside service as the real ones will be built: it answers on Poll, and fails
// as the faults say.
class FakeAdService {
public:
    void ShowRewarded(std::function<void(const ServiceAnswer<int>&)> done) {
        // Read at the time of the call and copied into the queued answer, so changing the fault
        // afterwards does not alter an answer already waiting.
        ServiceFault fault = ServiceFaults::Fault("Ads");
        answers.Post([fault, done] {
            done(fault == ServiceFault::None ? ServiceAnswer<int>::Success(1)
                                             : ServiceAnswer<int>::Failure(fault, ServiceFaultName(fault)));
        });
    }
    void Poll() { answers.Deliver(); }

private:
    ServiceAnswers answers;
};

TEST(ServiceFaults, FakesFailAsTheConsoleOrTheSettingSays) {
    QmTest::TestWorld world;
    // The returned token is held for the whole test so that the fault command stays registered on
    // the current console while lines are executed.
    auto command = ServiceFaults::RegisterConsoleCommand();
    FakeAdService ads;
    std::vector<ServiceAnswer<int>> got;
    auto record = [&](const ServiceAnswer<int>& a) { got.push_back(a); };

    ads.ShowRewarded(record);
    EXPECT_TRUE(got.empty()) << "never answered from inside the call";
    ads.Poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].Ok);
    EXPECT_EQ(got[0].Value, 1);

    struct Case {
        const char* line;
        ServiceFault expected;
    };
    // The faults replace one another in turn. The closing "none" brings the service back to
    // success, which the listing at the end of the test relies on.
    for (const Case& c : {Case{"fault Ads no-fill", ServiceFault::NoFill}, Case{"fault Ads time-out", ServiceFault::TimedOut},
                          Case{"fault Ads sign-in-refused", ServiceFault::SignInRefused},
                          Case{"fault Ads empty", ServiceFault::EmptyAnswer}, Case{"fault Ads none", ServiceFault::None}}) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(DevConsole::Current().Execute(c.line).Ok);
        // Emptied each round so that a count of one means this call was answered exactly once.
        got.clear();
        ads.ShowRewarded(record);
        ads.Poll();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].Ok, c.expected == ServiceFault::None);
        EXPECT_EQ(got[0].Fault, c.expected);
    }
    // An unknown fault word and a service name with path characters are both refused, and the
    // listing below still shows Ads at none.
    EXPECT_FALSE(DevConsole::Current().Execute("fault Ads sometimes").Ok);
    EXPECT_FALSE(DevConsole::Current().Execute("fault ../Ads none").Ok);
    EXPECT_NE(DevConsole::Current().Execute("fault").Output.find("Ads: none"), std::string::npos);
}

TEST(ServiceFaults, ASettingSetsTheFaultAndTheNextRunStartsClean) {
    {
        QmTest::TestWorld world;
        ::setenv("QUILLMERE_SETTING_FAULTS_ANALYTICS", "time-out", 1);
        Settings::Reset();
        // No console command or Set call has touched this service yet, so the value comes from the
        // environment variable.
        EXPECT_EQ(ServiceFaults::Fault("Analytics"), ServiceFault::TimedOut);
        ServiceFaults::Set("Analytics", ServiceFault::None);  // the console wins
        EXPECT_EQ(ServiceFaults::Fault("Analytics"), ServiceFault::None);
        ::unsetenv("QUILLMERE_SETTING_FAULTS_ANALYTICS");
        // Still set when this world is destroyed. The world made after the block must start
        // without it.
        ServiceFaults::Set("Ads", ServiceFault::NoFill);
    }
    QmTest::TestWorld next;
    EXPECT_EQ(ServiceFaults::Fault("Ads"), ServiceFault::None);
    EXPECT_TRUE(ServiceFaults::Overrides().empty());
}

TEST(ServiceAnswer, FailureAlwaysNamesAFault) {
    // A failure given None is changed to Failed, so a failed answer cannot look as if it had no
    // fault.
    auto failed = ServiceResult::Failure(ServiceFault::None, "no reason");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Fault, ServiceFault::Failed);
    EXPECT_TRUE(ServiceResult::Success());
    ServiceFault parsed = ServiceFault::Failed;
    EXPECT_TRUE(ParseServiceFault("no-fill", parsed));
    EXPECT_EQ(parsed, ServiceFault::NoFill);
    // Fault names are matched with letter case, unlike the console's bool words.
    EXPECT_FALSE(ParseServiceFault("No-Fill", parsed));
}

}  // namespace
}  // namespace Platform

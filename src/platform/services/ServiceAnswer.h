#pragma once
// The one answer shape of outside services (ads, analytics, remote configuration, consent,
// notifications, web forms, ...): whether the call worked, which fault stopped it, and a text
// for the log. Answers are never given from inside the call: a service queues them in a
// ServiceAnswers and hands them over in its Poll(), on the main thread, once per frame.
//
// Services whose platform defines its own status numbers (saved games) keep them; everything
// new answers with this.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// What went wrong, in the words the game's failure handling needs.
enum class ServiceFault {
    None,           // it worked
    NoFill,         // an ad network had nothing to show
    TimedOut,       // no answer in time
    SignInRefused,  // the account service said no
    EmptyAnswer,    // an answer without content
    Failed,         // anything else; the error text says what
};

const char* ServiceFaultName(ServiceFault fault);
// "none", "no-fill", "time-out", "sign-in-refused", "empty", "failed"; false for other texts.
bool ParseServiceFault(const std::string& text, ServiceFault& fault);

struct ServiceResult {
    bool Ok = false;
    ServiceFault Fault = ServiceFault::Failed;
    std::string Error;  // empty when Ok

    static ServiceResult Success() { return {true, ServiceFault::None, {}}; }
    static ServiceResult Failure(ServiceFault fault, std::string error) {
        return {false, fault == ServiceFault::None ? ServiceFault::Failed : fault, std::move(error)};
    }
    explicit operator bool() const { return Ok; }
};

// A result with a value (meaningful when Ok).
template <class T>
struct ServiceAnswer : ServiceResult {
    T Value{};
    static ServiceAnswer Success(T value) {
        ServiceAnswer a;
        static_cast<ServiceResult&>(a) = ServiceResult::Success();
        a.Value = std::move(value);
        return a;
    }
    static ServiceAnswer Failure(ServiceFault fault, std::string error) {
        ServiceAnswer a;
        static_cast<ServiceResult&>(a) = ServiceResult::Failure(fault, std::move(error));
        return a;
    }
};

// Answers queued for the next Poll.
class ServiceAnswers {
public:
    void Post(std::function<void()> answer) { queue.push_back(std::move(answer)); }
    // Runs what was queued before this call; answers queued meanwhile wait for the next one.
    void Deliver() {
        auto now = std::move(queue);
        queue.clear();
        for (auto& answer : now)
            if (answer) answer();
    }
    bool Empty() const { return queue.empty(); }

private:
    std::vector<std::function<void()>> queue;
};

}  // namespace Platform

/*
 * Decides which fault a service's fake should answer with, and lets the console change it. Fault()
 * looks in the table of console overrides first, then in the setting, and otherwise reports None.
 * The table belongs to the ServiceFaults object in the service table, which all the static methods
 * share. Settings and console accept the same fault words, because both are parsed through one
 * list.
 */
#include "platform/services/ServiceFaults.h"

#include <cctype>

#include "platform/engine/Log.h"
#include "platform/engine/Services.h"
#include "platform/services/DevConsole.h"
#include "platform/services/Settings.h"

namespace Platform {

namespace {
struct FaultName {
    ServiceFault fault;
    const char* name;
};
// Read in both directions. An enumerator without a row here would print as "failed" and could not
// be set by name.
constexpr FaultName Names[] = {{ServiceFault::None, "none"},
                               {ServiceFault::NoFill, "no-fill"},
                               {ServiceFault::TimedOut, "time-out"},
                               {ServiceFault::SignInRefused, "sign-in-refused"},
                               {ServiceFault::EmptyAnswer, "empty"},
                               {ServiceFault::Failed, "failed"}};

// Service names are words: letters, digits, dots and underscores.
bool PlainServiceName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    // The unsigned type matters: std::isalnum is undefined for negative values, which a plain char
    // above 0x7F can have.
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '.' && c != '_') return false;
    return true;
}
}  // namespace

const char* ServiceFaultName(ServiceFault fault) {
    for (const auto& n : Names)
        if (n.fault == fault) return n.name;
    return "failed";
}

// The match is exact, including case, and `fault` is left untouched when nothing matches.
bool ParseServiceFault(const std::string& text, ServiceFault& fault) {
    for (const auto& n : Names) {
        if (text == n.name) {
            fault = n.fault;
            return true;
        }
    }
    return false;
}

ServiceFault ServiceFaults::Fault(const std::string& service) {
    auto& overrides = Services::Get<ServiceFaults>().overrides;
    // An override of None counts as an entry: after "fault Ads none", a setting Faults.Ads=no-fill
    // stays hidden.
    if (auto it = overrides.find(service); it != overrides.end()) return it->second;
    std::string setting = Settings::Get("Faults." + service, std::string());
    if (setting.empty()) return ServiceFault::None;
    ServiceFault fault = ServiceFault::None;
    if (!ParseServiceFault(setting, fault)) {
        // Nothing remembers the bad value, so this is logged on each query that reaches it.
        Log::Warning("The setting Faults." + service + " names no fault; none is injected");
        return ServiceFault::None;
    }
    return fault;
}

void ServiceFaults::Set(const std::string& service, ServiceFault fault) {
    Services::Get<ServiceFaults>().overrides[service] = fault;
}

// Returns a copy, so a caller can walk it while Set() changes the table.
std::map<std::string, ServiceFault> ServiceFaults::Overrides() { return Services::Get<ServiceFaults>().overrides; }

Subscription ServiceFaults::RegisterConsoleCommand() {
    return DevConsole::Current().Register(
        "fault", "fault [SERVICE none|no-fill|time-out|sign-in-refused|empty|failed]: faults the service fakes inject",
        [](const std::vector<std::string>& args) {
            if (args.empty()) {
                auto overrides = Overrides();
                if (overrides.empty()) Log::Info("no faults set at the console");
                for (const auto& [service, fault] : overrides) Log::Info(service + ": " + ServiceFaultName(fault));
                return;
            }
            ServiceFault fault = ServiceFault::None;
            // The size test comes first, so the later tests can index args: "fault Ads" has one
            // argument and stops there.
            if (args.size() != 2 || !PlainServiceName(args[0]) || !ParseServiceFault(args[1], fault)) {
                Log::Error("fault: give a service name and one of none, no-fill, time-out, sign-in-refused, empty, failed");
                return;
            }
            Set(args[0], fault);
            Log::Info(args[0] + ": " + ServiceFaultName(fault));
        });
}

}  // namespace Platform

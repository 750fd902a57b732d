#pragma once
// Faults that the scriptable fakes of outside services inject, by service name ("Ads",
// "Analytics", "RemoteConfig", "ContentPacks", ...), so that the driver, the bot and a person at
// the console can make a service fail the way the game must survive. A fault comes from the
// setting "Faults.<Service>" (e.g. QUILLMERE_SETTING_FAULTS_ADS=no-fill), or from the console:
//   fault                      lists the faults in force
//   fault Ads no-fill          every answer of the Ads fake fails with no fill
//   fault Ads none             back to answers that work
// A fault set at the console wins over the setting. A service's fake asks Fault(name) for each
// answer; the real implementations never do. Kept in the service table (reset with every run).
#include <map>
#include <string>

#include "platform/engine/Subscription.h"
#include "platform/services/ServiceAnswer.h"

namespace Platform {

class ServiceFaults {
public:
    // The fault in force for a service (ServiceFault::None when there is none).
    static ServiceFault Fault(const std::string& service);
    static void Set(const std::string& service, ServiceFault fault);
    // Every service with a fault set at the console, by name.
    static std::map<std::string, ServiceFault> Overrides();
    // The "fault" console command, for as long as the token lives.
    [[nodiscard]] static Subscription RegisterConsoleCommand();

private:
    std::map<std::string, ServiceFault> overrides;
};

}  // namespace Platform

#include "platform/engine/Services.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace Platform {

namespace {
// Function-local statics: slots and resets are registered during static initialisation.
std::vector<void (*)()>& Slots() {
    static std::vector<void (*)()> slots;
    return slots;
}
struct Reset {
    std::string name;
    std::function<void()> run;
};
std::vector<Reset>& Resets() {
    static std::vector<Reset> resets;
    return resets;
}
}  // namespace

void detail::TrackServiceSlot(void (*clear)()) { Slots().push_back(clear); }

bool Services::AddReset(const char* name, std::function<void()> reset) {
    if (reset) Resets().push_back({name ? name : "", std::move(reset)});
    return true;
}

size_t Services::ResetCount() { return Resets().size(); }

void Services::ResetAll() {
    // A service's destructor may ask for another one, which then comes back as a default; a few
    // rounds empty those too.
    for (int round = 0; round < 4; ++round) {
        auto& slots = Slots();
        for (size_t i = slots.size(); i-- > 0;) slots[i]();
    }
    for (size_t i = 0; i < Resets().size(); ++i) {
        try {
            Resets()[i].run();
        } catch (const std::exception& e) {
            Log::Exception(e, "service reset " + Resets()[i].name);
        }
    }
}

}  // namespace Platform

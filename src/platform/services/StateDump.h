#pragma once
// Named sections of the state dump that the automation driver answers "dump" with. A feature
// owns the section it adds ("level", "windows", ...) as a StateDumpSection member: a function
// that reads its real objects at the moment of the dump, registered for as long as the member
// lives. The dump lists the sections in the order they were registered. A name registered
// again is served by the newest registration, in the place the name already had; when that
// one goes, the one before it serves again. Main thread only.
//
// The sections live in an instance of the service table (StateDump::Table), so a test world or
// an application starts with none.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Subscription.h"
#include "platform/services/StateDumpSection.h"

namespace Platform {

class StateDump {
public:
    // Ordered, so a dump lists its fields in the order they were written.
    using Value = nlohmann::ordered_json;
    using Section = StateDumpSection::Section;

    // Adds a section for as long as the token lives; an empty name or function is refused with an
    // error and an empty token.
    [[nodiscard]] static Subscription Register(const std::string& name, Section section);
    static bool Has(const std::string& name);
    // Names that have a section, in registration order.
    static std::vector<std::string> Names();
    // The section's value now, or the fallback when no one provides it. A section that throws is
    // logged and gives the fallback, so one broken section never spoils the whole dump.
    static Value Produce(const std::string& name, const Value& fallback);

    // The sections of one run: the instance the service table holds.
    class Table;
};

}  // namespace Platform

#pragma once
// A section of the driver's state dump, registered for as long as this member lives (a feature
// keeps one as a member; see StateDump.h for the rules). This header is light on purpose: a
// feature's header names its section without pulling in the JSON library.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Subscription.h"

namespace Platform {

class StateDumpSection {
public:
    using Section = std::function<nlohmann::ordered_json()>;

    StateDumpSection() = default;
    StateDumpSection(std::string name, Section section);
    StateDumpSection(StateDumpSection&&) = default;
    StateDumpSection& operator=(StateDumpSection&&) = default;
    void Reset() { token.Reset(); }
    bool Registered() const { return token.Connected(); }

private:
    Subscription token;
};

}  // namespace Platform

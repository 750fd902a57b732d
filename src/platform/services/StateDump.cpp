#include "platform/services/StateDump.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Platform {

std::map<std::string, StateDump::Section>& StateDump::Sections() {
    static std::map<std::string, Section> sections;
    return sections;
}

bool StateDump::Register(const std::string& name, Section section) {
    if (name.empty() || !section) {
        Log::Error("StateDump: cannot register the section \"" + name + "\"");
        return false;
    }
    Sections()[name] = std::move(section);
    return true;
}

bool StateDump::Unregister(const std::string& name) { return Sections().erase(name) > 0; }

bool StateDump::Has(const std::string& name) { return Sections().count(name) > 0; }

StateDump::Value StateDump::Produce(const std::string& name, const Value& fallback) {
    auto it = Sections().find(name);
    if (it == Sections().end()) return fallback;
    try {
        return it->second();
    } catch (const std::exception& e) {
        Log::Exception(e, "StateDump section \"" + name + "\"");
    } catch (...) {
        Log::Exception("unknown exception", "StateDump section \"" + name + "\"");
    }
    return fallback;
}

StateDumpSection::StateDumpSection(std::string n, StateDump::Section section) : name(std::move(n)) {
    if (!StateDump::Register(name, std::move(section))) name.clear();
}

StateDumpSection::~StateDumpSection() {
    if (!name.empty()) StateDump::Unregister(name);
}

}  // namespace Platform

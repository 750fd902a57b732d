#include "platform/services/StateDump.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Platform {

std::map<std::string, StateDump::Entry>& StateDump::Sections() {
    static std::map<std::string, Entry> sections;
    return sections;
}

unsigned long long StateDump::Add(const std::string& name, Section section) {
    static unsigned long long lastId = 0;
    if (name.empty() || !section) {
        Log::Error("StateDump: cannot register the section \"" + name + "\"");
        return 0;
    }
    Sections()[name] = Entry{++lastId, std::move(section)};
    return lastId;
}

bool StateDump::Register(const std::string& name, Section section) { return Add(name, std::move(section)) != 0; }

bool StateDump::Unregister(const std::string& name) { return Sections().erase(name) > 0; }

bool StateDump::Has(const std::string& name) { return Sections().count(name) > 0; }

StateDump::Value StateDump::Produce(const std::string& name, const Value& fallback) {
    auto it = Sections().find(name);
    if (it == Sections().end()) return fallback;
    try {
        return it->second.section();
    } catch (const std::exception& e) {
        Log::Exception(e, "StateDump section \"" + name + "\"");
    } catch (...) {
        Log::Exception("unknown exception", "StateDump section \"" + name + "\"");
    }
    return fallback;
}

StateDumpSection::StateDumpSection(std::string n, StateDump::Section section)
    : name(std::move(n)), id(StateDump::Add(name, std::move(section))) {}

StateDumpSection::~StateDumpSection() {
    auto& sections = StateDump::Sections();
    if (auto it = sections.find(name); id != 0 && it != sections.end() && it->second.id == id) sections.erase(it);
}

}  // namespace Platform

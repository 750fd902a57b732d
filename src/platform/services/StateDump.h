#pragma once
// Named sections of the state dump that the automation driver answers "dump" with. A game module
// registers the section it owns ("level", "windows", ...) with a function that reads its real
// objects at the moment of the dump; the driver asks for each section by name and writes the
// fallback (null or an empty list) for sections that nobody provides yet. Main thread only.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

class StateDump {
public:
    // Ordered, so a dump lists its fields in the order they were written.
    using Value = nlohmann::ordered_json;
    using Section = std::function<Value()>;

    // Adds or replaces a section; false for an empty name or an empty function.
    static bool Register(const std::string& name, Section section);
    static bool Unregister(const std::string& name);
    static bool Has(const std::string& name);
    // The section's value now, or the fallback when no one provides it. A section that throws is
    // logged and gives the fallback, so one broken section never spoils the whole dump.
    static Value Produce(const std::string& name, const Value& fallback);

private:
    friend class StateDumpSection;
    struct Entry {
        unsigned long long id = 0;  // tells a replaced registration from the current one
        Section section;
    };
    static std::map<std::string, Entry>& Sections();
    static unsigned long long Add(const std::string& name, Section section);
};

// Registers a section for as long as it lives (a component keeps one as a member); a later
// registration of the same name replaces it and is left alone when this one goes.
class StateDumpSection {
public:
    StateDumpSection() = default;
    StateDumpSection(std::string name, StateDump::Section section);
    ~StateDumpSection();
    StateDumpSection(const StateDumpSection&) = delete;
    StateDumpSection& operator=(const StateDumpSection&) = delete;

private:
    std::string name;
    unsigned long long id = 0;
};

}  // namespace Platform

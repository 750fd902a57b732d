/*
 * Holds named callbacks in one table from the service table and runs them on request to build JSON
 * values. Register files a callback under its name and returns a Subscription made from the table
 * and the entry's id, the same id by which Remove finds the entry. Produce looks the name up,
 * calls the newest callback and turns a missing name or an exception into the caller's fallback.
 */
#include "platform/services/StateDump.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

namespace Platform {

// Every name with its registrations; the tokens remove entries through Remove.
class StateDump::Table : public detail::RegistrationOwner {
public:
    struct Entry {
        uint64_t id;
        Section section;
    };
    struct Named {
        std::string name;
        std::vector<Entry> entries;  // oldest first; the last one serves
    };
    // A vector rather than a map, so that Names can report registration order. A name leaves with
    // its last entry, so registering it again later puts it at the end.
    std::vector<Named> sections;
    uint64_t nextId = 0;

    // Ids are unique across all names, so the first match ends the search; an unknown id changes
    // nothing. With entries 1 and 3 under one name, removing 3 lets 1 serve again, while removing
    // 1 leaves 3 serving.
    void Remove(uint64_t id) override {
        for (auto it = sections.begin(); it != sections.end(); ++it) {
            auto found = std::find_if(it->entries.begin(), it->entries.end(), [id](const Entry& e) { return e.id == id; });
            if (found == it->entries.end()) continue;
            it->entries.erase(found);
            if (it->entries.empty()) sections.erase(it);
            return;
        }
    }
    const Named* Find(const std::string& name) const {
        for (const Named& n : sections)
            if (n.name == name && !n.entries.empty()) return &n;
        return nullptr;
    }
};

namespace {
StateDump::Table& Sections() { return Services::Get<StateDump::Table>(); }
}  // namespace

StateDumpSection::StateDumpSection(std::string name, Section section)
    : token(StateDump::Register(name, std::move(section))) {}

Subscription StateDump::Register(const std::string& name, Section section) {
    if (name.empty() || !section) {
        Log::Error("StateDump: cannot register the section \"" + name + "\"");
        return {};
    }
    std::shared_ptr<Table> table = Services::Shared<Table>();
    auto it = std::find_if(table->sections.begin(), table->sections.end(), [&](const Table::Named& n) { return n.name == name; });
    // Insert returns the new element's position, so `it` is valid below even if the vector had to
    // move its storage.
    if (it == table->sections.end()) it = table->sections.insert(table->sections.end(), Table::Named{name, {}});
    uint64_t id = ++table->nextId;
    it->entries.push_back({id, std::move(section)});
    return Subscription(table, id);
}

bool StateDump::Has(const std::string& name) { return Sections().Find(name) != nullptr; }

std::vector<std::string> StateDump::Names() {
    std::vector<std::string> names;
    for (const Table::Named& n : Sections().sections) names.push_back(n.name);
    return names;
}

StateDump::Value StateDump::Produce(const std::string& name, const Value& fallback) {
    // Find gives only names that have an entry, which is what makes back() valid here.
    const Table::Named* named = Sections().Find(name);
    if (!named) return fallback;
    Section section = named->entries.back().section;  // a copy: the section may remove itself
    try {
        return section();
    } catch (const std::exception& e) {
        Log::Exception(e, "StateDump section \"" + name + "\"");
    } catch (...) {
        Log::Exception("unknown exception", "StateDump section \"" + name + "\"");
    }
    return fallback;
}

}  // namespace Platform

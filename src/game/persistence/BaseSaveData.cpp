/*
 * Maps stable class names to factories, so that saved entries can be rebuilt from their names, and
 * gives access to the key-value entry of a save object. Classes register during static
 * initialisation, so lookups made before that has finished may miss some of them.
 */
#include "game/persistence/BaseSaveData.h"

#include <map>

#include "game/persistence/LikePlayerPrefsData.h"
#include "platform/engine/Log.h"

namespace VeskSaveSystem {

namespace {
// A function-local static: classes register during static initialisation of other files.
std::map<std::string, SaveEntryRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, SaveEntryRegistry::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

// The reference outlives the temporary shared pointer because AllDatas also holds the entry; it
// must not be kept once the entry is replaced or removed.
BaseSaveData::LikePlayerPrefsData& BaseSaveData::LikePlayerPrefs() { return *GetData<LikePlayerPrefsData>("PlayerPrefs"); }

bool SaveEntryRegistry::Register(std::string_view name, Factory factory) {
    if (name.empty() || !factory) {
        Platform::Log::Error("SaveEntryRegistry: cannot register the save entry \"" + std::string(name) + "\"");
        return false;
    }
    // emplace leaves an existing entry alone, so the first class registered under a name keeps it.
    auto [it, added] = Factories().emplace(std::string(name), std::move(factory));
    if (!added) {
        // Two classes under one name would read each other's saved entries.
        Platform::Log::Error("SaveEntryRegistry: the save entry name \"" + std::string(name) + "\" is taken");
        return false;
    }
    return true;
}

std::shared_ptr<BaseSaveData::Data> SaveEntryRegistry::Create(std::string_view name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

bool SaveEntryRegistry::Has(std::string_view name) { return Factories().find(name) != Factories().end(); }

std::vector<std::string> SaveEntryRegistry::Names() {
    std::vector<std::string> names;
    // The map iterates in key order, which gives the sorted result.
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

}  // namespace VeskSaveSystem

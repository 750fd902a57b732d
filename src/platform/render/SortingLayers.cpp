/*
 * Keeps the process-wide list of layer names and a map from each name to its position, which is
 * its drawing order. SetNames rebuilds both together, so they always agree, and IndexOf relies on
 * "Default" being in the map.
 */
#include "platform/render/SortingLayers.h"

#include <set>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

namespace Platform {
namespace {
struct State {
    std::vector<std::string> layers{"Default"};
    std::unordered_map<std::string, int> index{{"Default", 0}};  // layer name -> drawing order
    std::set<std::string> reported;
};
State& Layers() {
    static State state;
    return state;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return Layers().layers; }

// Linear in the number of names: a manifest may list many layers, and start-up must not stall.
void SortingLayers::SetNames(std::vector<std::string> names) {
    State& s = Layers();
    std::vector<std::string> unique;
    std::unordered_map<std::string, int> index;
    bool hasDefault = false;
    for (auto& n : names) hasDefault |= n == "Default";
    if (!hasDefault) {
        unique.push_back("Default");
        index.emplace("Default", 0);
    }
    for (auto& n : names) {
        // emplace fails for a name already present, so a duplicate keeps its first place: Back,
        // Default, Back, UI gives Back 0, Default 1, UI 2.
        if (!index.emplace(n, static_cast<int>(unique.size())).second) continue;
        unique.push_back(std::move(n));
    }
    s.layers = std::move(unique);
    s.index = std::move(index);
    // A new list makes old reports stale, so a name still unknown is warned about again.
    s.reported.clear();
}

int SortingLayers::IndexOf(const std::string& name) {
    State& s = Layers();
    if (auto it = s.index.find(name); it != s.index.end()) return it->second;
    // An empty name falls back to "Default" without a warning.
    if (!name.empty() && s.reported.insert(name).second)
        Log::Warning("Sorting layer \"" + name + "\" does not exist; drawn in \"Default\"");
    return s.index.at("Default");
}

bool SortingLayers::Exists(const std::string& name) { return Layers().index.count(name) > 0; }

void SortingLayers::Reset() { SetNames({"Default"}); }

QM_SERVICE_RESET("sorting layers", [] { SortingLayers::Reset(); });

}  // namespace Platform

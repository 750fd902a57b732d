#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "platform/engine/Log.h"

namespace Platform {
namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
std::set<std::string>& Reported() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

void SortingLayers::SetNames(std::vector<std::string> names) {
    std::vector<std::string> unique;
    for (auto& n : names)
        if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(std::move(n));
    if (std::find(unique.begin(), unique.end(), "Default") == unique.end()) unique.insert(unique.begin(), "Default");
    Layers() = std::move(unique);
    Reported().clear();
}

int SortingLayers::IndexOf(const std::string& name) {
    auto& l = Layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it != l.end()) return static_cast<int>(it - l.begin());
    if (!name.empty() && Reported().insert(name).second)
        Log::Warning("Sorting layer \"" + name + "\" does not exist; drawn in \"Default\"");
    return static_cast<int>(std::find(l.begin(), l.end(), "Default") - l.begin());
}

bool SortingLayers::Exists(const std::string& name) {
    auto& l = Layers();
    return std::find(l.begin(), l.end(), name) != l.end();
}

void SortingLayers::Reset() { SetNames({"Default"}); }

}  // namespace Platform

#pragma once
// The ordered sorting layers of world renderers: a renderer in a later layer draws over one in
// an earlier layer, whatever their orders. "Default" always exists; an unknown name sorts as
// "Default" and is reported once.
#include <string>
#include <vector>

namespace Platform {

class SortingLayers {
public:
    static const std::vector<std::string>& Names();
    // Sets the order of layers; "Default" is added at the front when missing.
    static void SetNames(std::vector<std::string> names);
    // Index of the layer in drawing order; the index of "Default" for unknown names.
    static int IndexOf(const std::string& name);
    static bool Exists(const std::string& name);
    static void Reset();  // just "Default"
};

}  // namespace Platform

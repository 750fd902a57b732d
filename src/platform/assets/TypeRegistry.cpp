#include "platform/assets/TypeRegistry.h"

#include <map>

#include "platform/assets/DataAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {
// Function-local statics: registration runs during static initialisation of other files.
std::map<std::string, TypeRegistry::ComponentFactory, std::less<>>& Components() {
    static std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> m;
    return m;
}
std::map<std::string, TypeRegistry::AssetFactory, std::less<>>& Assets() {
    static std::map<std::string, TypeRegistry::AssetFactory, std::less<>> m;
    return m;
}
}  // namespace

bool TypeRegistry::RegisterComponent(std::string_view name, ComponentFactory factory) {
    Components()[std::string(name)] = std::move(factory);
    return true;
}
bool TypeRegistry::RegisterAsset(std::string_view name, AssetFactory factory) {
    Assets()[std::string(name)] = std::move(factory);
    return true;
}
std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : it->second();
}
std::unique_ptr<DataAsset> TypeRegistry::CreateAsset(std::string_view name) {
    auto it = Assets().find(name);
    return it == Assets().end() ? nullptr : it->second();
}
bool TypeRegistry::HasComponent(std::string_view name) { return Components().find(name) != Components().end(); }
bool TypeRegistry::HasAsset(std::string_view name) { return Assets().find(name) != Assets().end(); }
std::vector<std::string> TypeRegistry::ComponentNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : Components()) out.push_back(k);
    return out;
}

}  // namespace Platform

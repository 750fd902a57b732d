/*
 * Keeps three process-wide tables that map names to component factories, asset factories and
 * method handlers. The Register calls fill them, and the Create, Has and SendMessage calls look
 * names up in them. An unknown name is no error: creation gives null and a message reaches nobody.
 */
#include "platform/assets/TypeRegistry.h"

#include <map>

#include "platform/assets/DataAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {
// Function-local statics: registration runs during static initialisation of other files.
std::map<std::string, TypeRegistry::ComponentFactory, std::less<>>& Components() {
    static std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> m;
    return m;
}
std::map<std::string, TypeRegistry::AssetFactory, std::less<>>& AssetFactories() {
    static std::map<std::string, TypeRegistry::AssetFactory, std::less<>> m;
    return m;
}
std::multimap<std::string, TypeRegistry::MethodHandler, std::less<>>& Methods() {
    static std::multimap<std::string, TypeRegistry::MethodHandler, std::less<>> m;
    return m;
}
}  // namespace

bool TypeRegistry::RegisterMethod(std::string_view method, MethodHandler handler) {
    // Several classes may register the same method name, so each handler is added beside the
    // earlier ones instead of replacing them.
    Methods().emplace(std::string(method), std::move(handler));
    // The constant result lets a macro register as the initialiser of a static bool.
    return true;
}

int TypeRegistry::SendMessage(SceneObject& object, std::string_view method) {
    auto [begin, end] = Methods().equal_range(method);
    if (begin == end) return 0;
    // A handler may add or remove components, so the references are collected before the first
    // handler runs.
    std::vector<Ref<Component>> components;
    for (size_t i = 0; i < object.ComponentCount(); ++i) components.emplace_back(object.ComponentAt(i));
    int called = 0;
    for (auto& c : components) {
        // An earlier handler may have destroyed this component.
        if (!c || c->IsDestroyed()) continue;
        for (auto it = begin; it != end; ++it) {
            bool handled = false;
            try {
                handled = it->second(c.Get());
            } catch (const std::exception& e) {
                Log::Exception(e, std::string(c->TypeName()) + "." + std::string(method));
                // A method that threw did belong to the component, so it counts as called. The
                // remaining components still get the message.
                handled = true;
            }
            if (handled) {
                ++called;
                // One accepting handler is enough. A derived object whose base class registered
                // the same method name would otherwise be called twice.
                break;
            }
        }
    }
    return called;
}

bool TypeRegistry::RegisterComponent(std::string_view name, ComponentFactory factory) {
    // A second registration under the same name replaces the first.
    Components()[std::string(name)] = std::move(factory);
    return true;
}
bool TypeRegistry::RegisterAsset(std::string_view name, AssetFactory factory) {
    AssetFactories()[std::string(name)] = std::move(factory);
    return true;
}
std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : it->second();
}
std::unique_ptr<DataAsset> TypeRegistry::CreateAsset(std::string_view name) {
    auto it = AssetFactories().find(name);
    return it == AssetFactories().end() ? nullptr : it->second();
}
bool TypeRegistry::HasComponent(std::string_view name) { return Components().find(name) != Components().end(); }
bool TypeRegistry::HasAsset(std::string_view name) { return AssetFactories().find(name) != AssetFactories().end(); }
std::vector<std::string> TypeRegistry::ComponentNames() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [k, v] : Components()) out.push_back(k);
    return out;
}

}  // namespace Platform

#pragma once
// Component and data-asset classes by type name, so documents can say {"type": "Name"}.
// A class registers itself in its .cpp with QM_REGISTER_COMPONENT(Class) or QM_REGISTER_ASSET(Class).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Component;
class DataAsset;
class SceneObject;

class TypeRegistry {
public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using AssetFactory = std::function<std::unique_ptr<DataAsset>()>;

    static bool RegisterComponent(std::string_view name, ComponentFactory factory);
    static bool RegisterAsset(std::string_view name, AssetFactory factory);
    static std::unique_ptr<Component> CreateComponent(std::string_view name);
    static std::unique_ptr<DataAsset> CreateAsset(std::string_view name);
    static bool HasComponent(std::string_view name);
    static bool HasAsset(std::string_view name);
    static std::vector<std::string> ComponentNames();

    // Methods that can be called by name on a component (animation events, scene events).
    // The handler returns false when the component is not of its class.
    using MethodHandler = std::function<bool(Component*)>;
    static bool RegisterMethod(std::string_view method, MethodHandler handler);
    // Calls the named method on every component of the object that has it; returns how many did.
    static int SendMessage(SceneObject& object, std::string_view method);
};

}  // namespace Platform

#define QM_CONCAT_INNER(a, b) a##b
#define QM_CONCAT(a, b) QM_CONCAT_INNER(a, b)
// Registrations are named by __COUNTER__, not the line, so that two files compiled as one (the
// jumbo build) never declare the same name.
#define QM_REGISTER_COMPONENT(T)                                                        \
    static const bool QM_CONCAT(qmRegisteredComponent, __COUNTER__) =                      \
        (::Platform::ComponentHooks::Note<T>(),                                         \
         ::Platform::TypeRegistry::RegisterComponent(T::StaticTypeName, [] {             \
             return std::unique_ptr<::Platform::Component>(new T());                     \
         }))
#define QM_REGISTER_ASSET(T)                                                            \
    static const bool QM_CONCAT(qmRegisteredAsset, __COUNTER__) =                          \
        ::Platform::TypeRegistry::RegisterAsset(T::StaticTypeName, [] {                  \
            return std::unique_ptr<::Platform::DataAsset>(new T());                      \
        })
// Makes T::Method callable by name, also on classes derived from T.
#define QM_REGISTER_METHOD(T, Method)                                                   \
    static const bool QM_CONCAT(qmRegisteredMethod, __COUNTER__) =                         \
        ::Platform::TypeRegistry::RegisterMethod(#Method, [](::Platform::Component* c) { \
            if (auto* t = dynamic_cast<T*>(c)) {                                        \
                t->Method();                                                            \
                return true;                                                            \
            }                                                                           \
            return false;                                                               \
        })

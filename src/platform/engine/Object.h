#pragma once
// Base of everything the engine owns (scene objects, components, data assets) and the weak
// reference Ref<T> that game code holds to them. A Ref reads as null once its target is gone,
// so a field pointing at a destroyed object can never dangle.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Declares the type name of a component or data-asset class (what documents write as "type").
#define QM_TYPE(Name)                                          \
    static constexpr std::string_view StaticTypeName = #Name; \
    std::string_view TypeName() const override { return StaticTypeName; }

namespace Platform {

class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    // Unique for the run; documents refer to live objects by it when a copy points outside itself.
    uint64_t InstanceId() const { return instanceId; }
    // Shared liveness flag; false once the object has been destroyed.
    const std::shared_ptr<bool>& LifeToken() const { return alive; }

private:
    uint64_t instanceId;
    std::shared_ptr<bool> alive;
};

// Finds a live object by instance id (nullptr when gone).
EngineObject* FindInstance(uint64_t instanceId);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Set(other.Get()); }

    T* Get() const { return (ptr && life && *life) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Ref& operator=(T* target) { Set(target); return *this; }
    void Reset() { ptr = nullptr; life.reset(); }

private:
    void Set(T* target) {
        ptr = target;
        if (target) life = static_cast<const EngineObject*>(target)->LifeToken();
        else life.reset();
    }
    T* ptr = nullptr;
    std::shared_ptr<bool> life;
};

}  // namespace Platform

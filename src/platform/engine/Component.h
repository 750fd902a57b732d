#pragma once
// Base of every behaviour. The engine calls the hooks in this order:
//   Awake      once, the first time its object is active in the hierarchy
//   OnEnable   each time it becomes active and enabled
//   Start      once, on the first frame it is active and enabled, before its first Update
//   Update     every frame while active and enabled
//   LateUpdate every frame after all Updates and routines
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when destroyed, if Awake ran
// Objects built from documents get OnAfterLoad first, once the whole tree has its fields.
// An exception escaping a hook is logged with the component's type and the hook's name.
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Platform {

class SceneObject;
class Transform;
class RectTransform;
class FieldVisitor;
class Engine;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Object() const { return *object; }
    Transform& GetTransform() const;
    RectTransform* GetRectTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, its object active in the hierarchy, and Awake has run.
    bool IsActiveAndEnabled() const { return live; }
    bool IsDestroyed() const { return destroyRequested; }

    // The registered type name (what documents write as "type").
    virtual std::string_view TypeName() const { return "Component"; }
    // Describes the fields that documents, copies and dumps read and write.
    virtual void Describe(FieldVisitor& f) {}

    // Routines owned by this component.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Hooks.
    // After a document or a copy filled every field and reference of the tree, before Awake.
    virtual void OnAfterLoad() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called on a component's object when its application focus changes (true = gained).
    virtual void OnApplicationFocus(bool focus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;

    // Recomputes `live` after its enabled flag, OnEnable state or object's activity changed.
    void RefreshLive();

    static constexpr size_t NotListed = static_cast<size_t>(-1);

    SceneObject* object = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool started = false;
    bool destroyRequested = false;
    bool hasRoutines = false;
    // enabledCalled, enabled and the object active in the hierarchy: kept here so that the
    // per-frame passes read only the component.
    bool live = false;
    size_t registryIndex = 0;
    size_t updateIndex = NotListed;      // place in the engine's Update list, if its type has one
    size_t lateUpdateIndex = NotListed;  // the same for LateUpdate
};

// Which per-frame hooks a component type overrides, so that the engine calls Update and
// LateUpdate only on components whose type has them. Types are noted as components are added
// and registered; a type never noted gets both hooks called.
namespace ComponentHooks {
constexpr unsigned Update = 1, LateUpdate = 2, All = Update | LateUpdate;

template <class T> concept InheritsUpdate = std::same_as<decltype(&T::Update), void (Component::*)()>;
template <class T> concept InheritsLateUpdate = std::same_as<decltype(&T::LateUpdate), void (Component::*)()>;

template <class T> constexpr unsigned Of() {
    unsigned hooks = All;
    if constexpr (InheritsUpdate<T>) hooks &= ~Update;
    if constexpr (InheritsLateUpdate<T>) hooks &= ~LateUpdate;
    return hooks;
}
void Remember(const std::type_info& type, unsigned hooks);
unsigned Find(const std::type_info& type);  // All for a type never noted
template <class T> void Note() {
    static const bool noted = (Remember(typeid(T), Of<T>()), true);
    (void)noted;
}
}  // namespace ComponentHooks

}  // namespace Platform

// Scene objects complete the picture; the template bodies above live at the end of that header.
#include "platform/engine/SceneObject.h"

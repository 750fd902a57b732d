/*
 * Keeps a component's enabled state in step with its OnEnable and OnDisable hooks, and ties its
 * routines and registration to the current engine. A table keyed by type also records which
 * per-frame hooks each noted type has, which the engine reads when it registers a component.
 */
#include "platform/engine/Component.h"

#include <typeindex>
#include <unordered_map>

#include "platform/engine/Engine.h"

namespace Platform {

namespace ComponentHooks {
namespace {
std::unordered_map<std::type_index, unsigned>& Table() {
    static std::unordered_map<std::type_index, unsigned> table;
    return table;
}
}  // namespace
void Remember(const std::type_info& type, unsigned hooks) { Table()[std::type_index(type)] = hooks; }
unsigned Find(const std::type_info& type) {
    auto it = Table().find(std::type_index(type));
    return it == Table().end() ? All : it->second;
}
}  // namespace ComponentHooks

Component::~Component() {
    // Without a current engine there are no lists or routines left to clean up.
    if (Engine* e = Engine::Current()) {
        e->Routines().StopAllOf(this);
        e->Unregister(this);
    }
}

Transform& Component::GetTransform() const { return object->GetTransform(); }
RectTransform* Component::GetRectTransform() const { return object->GetRectTransform(); }
const std::string& Component::Name() const { return object->Name(); }

void Component::RefreshLive() { live = enabledCalled && enabled && object && object->IsActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    RefreshLive();
    // The new flag is kept, but no hook runs while the object is inactive or before Awake.
    if (!object || !object->IsActiveInHierarchy() || !awoken) return;
    if (value && !enabledCalled) {
        // Set before the hook runs, so a SetEnabled(false) inside OnEnable finds it and calls
        // OnDisable.
        enabledCalled = true;
        RefreshLive();
        detail::CallHook(this, &Component::OnEnable, "OnEnable");
        // The engine checks the component again before calling Start, so one disabled meanwhile is
        // passed over.
        if (!started) Engine::Get().QueueStart(this);
    } else if (!value && enabledCalled) {
        enabledCalled = false;
        RefreshLive();
        detail::CallHook(this, &Component::OnDisable, "OnDisable");
    }
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (!object || !object->IsActiveInHierarchy() || destroyRequested) {
        // Like a routine on an inactive object: it would be stopped at once, so it never starts.
        Log::Warning("StartRoutine on inactive or destroyed component of \"" + (object ? object->Name() : std::string("?")) + "\"");
        return {};
    }
    return Engine::Get().Routines().Start(std::move(routine), this, std::move(name));
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    handle = {};
}

void Component::StopAllRoutines() { Engine::Get().Routines().StopAllOf(this); }

}  // namespace Platform

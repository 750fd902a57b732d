#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace Platform {

Component::~Component() {
    if (Engine* e = Engine::Current()) {
        e->Routines().StopAllOf(this);
        e->Unregister(this);
    }
}

Transform& Component::GetTransform() const { return object->GetTransform(); }
RectTransform* Component::GetRectTransform() const { return object->GetRectTransform(); }
const std::string& Component::Name() const { return object->Name(); }

bool Component::IsActiveAndEnabled() const { return enabledCalled && enabled && object->IsActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!object || !object->IsActiveInHierarchy() || !awoken) return;
    if (value && !enabledCalled) {
        enabledCalled = true;
        Engine::CallHook(this, &Component::OnEnable, "OnEnable");
        if (!started) Engine::Get().QueueStart(this);
    } else if (!value && enabledCalled) {
        enabledCalled = false;
        Engine::CallHook(this, &Component::OnDisable, "OnDisable");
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

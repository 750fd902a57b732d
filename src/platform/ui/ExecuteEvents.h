#pragma once
// Finding and calling event handlers on scene objects. A handler object is the hit object or
// its nearest parent with an active and enabled component implementing the interface.
#include <utility>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace Platform::ExecuteEvents {

template <class H> bool HasHandler(const SceneObject& o) {
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (c && !c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
    }
    return false;
}

// The object that would handle H for a hit on `start`, or null.
template <class H> SceneObject* GetEventHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls fn(handler) on every handler component of the object; true if there was one.
template <class H, class F> bool Execute(SceneObject* o, F&& fn) {
    if (!o) return false;
    std::vector<std::pair<Ref<Component>, H*>> targets;
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
        Component* c = o->ComponentAt(i);
        if (!c || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) targets.emplace_back(Ref<Component>(c), h);
    }
    for (auto& [ref, h] : targets)
        if (ref && ref->IsActiveAndEnabled()) fn(*h);
    return !targets.empty();
}

// Executes on the handler object found from `start` upwards; returns that object or null.
template <class H, class F> SceneObject* ExecuteHierarchy(SceneObject* start, F&& fn) {
    SceneObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace Platform::ExecuteEvents

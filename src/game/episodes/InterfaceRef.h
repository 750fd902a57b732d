#pragma once
// A weak reference to a component through one of its interfaces (IInteractive, ISavable, ...):
// it reads as null once the component behind it is destroyed, so lists of interfaces kept by
// an episode or a registry can never dangle.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Quillmere {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(I* target) : target(target), component(dynamic_cast<Platform::Component*>(target)) {}

    I* Get() const { return component.Get() && !component->IsDestroyed() ? target : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Platform::Component* GetComponent() const { return Get() ? component.Get() : nullptr; }
    bool operator==(const InterfaceRef& o) const { return target == o.target; }

private:
    I* target = nullptr;
    Platform::Ref<Platform::Component> component;
};

}  // namespace Quillmere

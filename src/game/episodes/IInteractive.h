#pragma once
// The contract of everything the player can tap: the tap resolver calls OnClick(), and tools
// pick their targets among interactives that are IsActive() and allow the tool.
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Quillmere {

class IInteractive {
public:
    virtual ~IInteractive() = default;

    // By default tools may target it unless it sits in a user-interface view.
    virtual bool CanBeUsedByLoupe() const { return GetTransform().Object().GetRectTransform() == nullptr; }
    virtual bool CanBeUsedByPointer() const { return GetTransform().Object().GetRectTransform() == nullptr; }
    virtual void OnClick() = 0;
    virtual Platform::Vec3 GetPosition() const { return GetTransform().Position(); }
    // The point a tool aims at.
    virtual Platform::Vec3 GetPositionForTool() const { return GetPosition(); }
    virtual Platform::Transform& GetTransform() const = 0;
    // It can be tapped or targeted right now.
    virtual bool IsActive() const = 0;
    // Hook for tools that act on the object; empty everywhere in this folder.
    virtual void OnUseByBooster() {}
};

}  // namespace Quillmere

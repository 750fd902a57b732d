#pragma once
// A plain tappable thing of the scenery: a tap while play runs raises ClickEvent, to which
// other components bind their actions. It is never active for tools.
#include "game/episodes/IInteractive.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Quillmere {

class ClickableObject : public Platform::Component, public IInteractive {
public:
    QM_TYPE(ClickableObject)

    Platform::Event<> ClickEvent;

    void OnClick() override;
    Platform::Transform& GetTransform() const override { return Component::GetTransform(); }
    bool IsActive() const override { return false; }
    bool CanBeUsedByLoupe() const override { return false; }
    bool CanBeUsedByPointer() const override { return false; }
};

}  // namespace Quillmere

/*
 * Passes each call on to the panel that the provider names at that moment, and answers false, null
 * or nothing when there is no active one.
 */
#include "game/screens/HiddenObjectsPanelPort.h"

#include "game/screens/HiddenObjectsPanel.h"

namespace Quillmere {

// Asked anew on each call and not cached, so a panel that was swapped or destroyed since the last
// call is not used. An empty provider counts as no panel.
HiddenObjectsPanel* HiddenObjectsPanelPort::Panel() const {
    HiddenObjectsPanel* p = current ? current() : nullptr;
    return p && !p->IsDestroyed() && p->IsActiveAndEnabled() ? p : nullptr;
}

bool HiddenObjectsPanelPort::hiddenObjectsBarEnabled() const {
    HiddenObjectsPanel* p = Panel();
    return p && p->hiddenObjectsBarEnabled();
}

void HiddenObjectsPanelPort::ShowFieldInScroll(const std::string& spriteID) {
    if (HiddenObjectsPanel* p = Panel()) p->ShowFieldInScroll(spriteID);
}

// Null covers both cases, no panel and no entry of that kind, so callers must check it.
Platform::SceneObject* HiddenObjectsPanelPort::GetField(const std::string& spriteID) {
    HiddenObjectsPanel* p = Panel();
    HiddenObjectField* field = p ? p->GetField(spriteID) : nullptr;
    return field ? &field->Object() : nullptr;
}

Platform::Routine HiddenObjectsPanelPort::MoveToField(IHiddenObject& obj, Platform::Ref<Platform::SceneObject> target) {
    HiddenObjectsPanel* p = Panel();
    if (p && p->MoveSettings) return p->MoveSettings->MoveIE(obj, std::move(target));
    // The flight copies its settings when it starts, so defaults made here may go at once.
    HiddenObjectMoveSettings defaults;
    return defaults.MoveIE(obj, std::move(target));
}

}  // namespace Quillmere

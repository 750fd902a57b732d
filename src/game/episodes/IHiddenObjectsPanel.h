#pragma once
// What the level's collect routine asks of the hidden-objects panel of the in-level canvas
// (the carrier panel with its entries, or the challenge panel without). The panel's side
// installs itself with EpisodePorts::SetPanel; with no panel installed, or a panel without an
// objects bar, or no entry for the object's kind, a found object is collected at once.
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Quillmere {

class IHiddenObject;

class IHiddenObjectsPanel {
public:
    virtual ~IHiddenObjectsPanel() = default;
    // True when the panel shows entries that found objects fly into.
    virtual bool hiddenObjectsBarEnabled() const = 0;
    // Scrolls the entry list to the entry of this kind.
    virtual void ShowFieldInScroll(const std::string& spriteID) = 0;
    // The entry of this kind, or null (the panel logs "No field with ID:").
    virtual Platform::SceneObject* GetField(const std::string& spriteID) = 0;
    // The flight of a copy of obj into the entry (HiddenObjectMoveSettings.MoveIE). The collect
    // routine runs it as its child and waits for it. obj is valid until the routine's first
    // wait only (the episode may be replaced mid-flight); the target may go away at any time.
    virtual Platform::Routine MoveToField(IHiddenObject& obj, Platform::Ref<Platform::SceneObject> target) = 0;
};

}  // namespace Quillmere

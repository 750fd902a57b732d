/*
 * Ties one list entry to a hidden object and derives its picture and tick from that object's
 * current state, keeping no copy of the state.
 */
#include "game/screens/RoomUiItemField.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(RoomUiItemField);

using States = HiddenObjectStates;

bool RoomUiItemField::collected() const {
    IHiddenObject* o = connected.Get();
    return o && o->CurrentState() == States::Collected;
}

bool RoomUiItemField::willCollected() const {
    IHiddenObject* o = connected.Get();
    return o && o->CurrentState() == States::WillCollected;
}

// An object in WillCollected is no longer available, yet UpdateUI still shows its picture without
// a tick until it becomes Collected.
bool RoomUiItemField::available() const { return connected.Get() && !collected() && !willCollected(); }

void RoomUiItemField::Init(IHiddenObject* hiddenObject) {
    if (Platform::Image* icon = Icon.Get()) icon->sprite = hiddenObject ? hiddenObject->GetSprite() : nullptr;
    // The entry is activated before UpdateUI, which returns early for an inactive object and would
    // leave the picture and tick of the previous room.
    Object().SetActive(true);
    connected = InterfaceRef<IHiddenObject>(hiddenObject);
    UpdateUI();
}

void RoomUiItemField::UpdateUI() {
    if (!Object().IsActiveInHierarchy()) return;
    bool done = collected();
    if (Platform::Image* icon = Icon.Get()) icon->SetEnabled(!done);
    if (Platform::SceneObject* tick = CollectedIcon.Get()) tick->SetActive(done);
}

void RoomUiItemField::Describe(Platform::FieldVisitor& f) {
    f("Icon", Icon);
    f("CollectedIcon", CollectedIcon);
}

}  // namespace Quillmere

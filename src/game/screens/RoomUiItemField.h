#pragma once
// One entry of the room window's list: the picture of one hidden object of the opened room,
// with a tick once it is collected.
#include "game/episodes/IHiddenObject.h"
#include "game/episodes/InterfaceRef.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

namespace Quillmere {

class RoomUiItemField : public Platform::Component {
public:
    QM_TYPE(RoomUiItemField)

    Platform::Ref<Platform::Image> Icon;
    Platform::Ref<Platform::SceneObject> CollectedIcon;

    IHiddenObject* connectedObject() const { return connected.Get(); }
    bool collected() const;
    bool willCollected() const;
    // Neither collected nor being collected; an entry without an object is not available.
    bool available() const;

    void Init(IHiddenObject* hiddenObject);
    // Drops the object of a surplus entry, so it never counts for another room.
    void Clear() { connected = InterfaceRef<IHiddenObject>(); }
    void UpdateUI();

    void Describe(Platform::FieldVisitor& f) override;

private:
    InterfaceRef<IHiddenObject> connected;
};

}  // namespace Quillmere

/*
 * Passes a tap on the door to the room window and polls the room each frame to retire the glow.
 * The glow's enabled flag is the only record of this, and it also decides whether the pointer tool
 * may choose the door.
 */
#include "game/episodes/OpenRoomObject.h"

#include "game/episodes/EpisodePorts.h"
#include "game/episodes/RoomInLevel.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(OpenRoomObject);

void OpenRoomObject::OnClick() {
    if (RoomInLevel* room = Room.Get()) EpisodePorts::Screens().OpenRoom(*room);
}

bool OpenRoomObject::CanBeUsedByPointer() const {
    Platform::SpriteRenderer* glow = ShinySprite.Get();
    return glow && glow->Enabled();
}

Platform::Vec3 OpenRoomObject::GetPositionForTool() const { return GetPosition() - Platform::Vec3{10000, 0, 0}; }

void OpenRoomObject::Update() {
    Platform::SpriteRenderer* glow = ShinySprite.Get();
    RoomInLevel* room = Room.Get();
    // Once the glow is off, the scan of the room's pictures is skipped.
    if (!glow || !room || !glow->Enabled()) return;
    if (room->AllObjectsCollected()) glow->SetEnabled(false);
}

void OpenRoomObject::Describe(Platform::FieldVisitor& f) {
    f("ShinySprite", ShinySprite);
    f("Room", Room);
}

}  // namespace Quillmere

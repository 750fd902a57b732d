#pragma once
// The door of a room in the scene: a tap opens the room window with its room (the tap resolver
// already checked that play runs). Its glow attracts the pointing tools until every picture of
// the room is collected; then the glow is switched off for good.
#include "game/episodes/IInteractive.h"
#include "platform/engine/Component.h"
#include "platform/render/SpriteRenderer.h"

namespace Quillmere {

class RoomInLevel;

class OpenRoomObject : public Platform::Component, public IInteractive {
public:
    QM_TYPE(OpenRoomObject)

    Platform::Ref<Platform::SpriteRenderer> ShinySprite;
    Platform::Ref<RoomInLevel> Room;

    void OnClick() override;
    Platform::Transform& GetTransform() const override { return Component::GetTransform(); }
    bool IsActive() const override { return true; }
    bool CanBeUsedByLoupe() const override { return false; }
    bool CanBeUsedByPointer() const override;
    // Far off to the left, so that tools which aim at a point never pick the door by position.
    Platform::Vec3 GetPositionForTool() const override;

    void Update() override;
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

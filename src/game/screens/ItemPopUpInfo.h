#pragma once
// The bubble shown where an object was found: the kind's localized name and how many of it are
// found, the tapped one included (it is WillCollected at that moment), e.g. "Apple 1/3".
//
// The level manager makes it from its template at a point of the level (or inside an opened
// room) and moves it onto the object a frame later. Our canvases are screen overlays, so in the
// level the bubble's View (a child with its own canvas) is kept over the screen point of that
// place every frame; inside a room the pop-up is plain UI of the room. It removes itself after
// LifeTime seconds (the room sets its own delay), fading out over the last FadeTime, or at once
// when the player leaves the level, so no bubble stays over the menu.
#include <string>

#include "game/core/CoreTypes.h"
#include "game/core/IItemPopUp.h"
#include "game/screens/TextWidthPanel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class ItemPopUpInfo : public Platform::Component, public IItemPopUp {
public:
    QM_TYPE(ItemPopUpInfo)

    Platform::Ref<TextWidthPanel> ItemNameText;
    Platform::Ref<Platform::Text> CountText;
    Platform::Ref<Platform::SceneObject> View;    // the canvas of the bubble (level mode)
    Platform::Ref<Platform::SceneObject> Bubble;  // placed over the found object
    Platform::Vec2 ScreenOffset{0, 90};           // pixels above the object, y up
    float LifeTime = 1.5f;
    float FadeTime = 0.3f;

    // IItemPopUp
    void Init(const SpritePtr& sprite) override;
    // The bubble keeps its size on screen at any zoom already.
    void DisableCameraScaling() override {}
    void SetDestroyDelay(float seconds) override { LifeTime = seconds; }

    void SetInfo(const std::string& itemName, int currentCount, int maxCount);
    float Age() const { return age; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override { hub.Clear(); }
    void Describe(Platform::FieldVisitor& f) override;

private:
    void Follow();
    float age = 0;
    Platform::SubscriptionBag hub;
};

}  // namespace Quillmere

#pragma once
// The busy mark: shown while the save manager loads or saves, and turned by RotateSpeed degrees
// about the screen's depth axis every frame it is shown (per frame, not per second).
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace VeskSaveSystem {

class SaveLoadIndicator : public Platform::Component {
public:
    QM_TYPE(SaveLoadIndicator)
    Platform::Ref<Platform::SceneObject> Model;  // the component's own object when empty
    float RotateSpeed = 10;

    void Describe(Platform::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Platform::SceneObject* Target();
    void Show(bool visible);
    // Kept for the component's whole life: hiding its own object must not stop it listening.
    Platform::SubscriptionBag saveEvents;
};

}  // namespace VeskSaveSystem

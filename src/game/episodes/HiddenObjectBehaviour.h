#pragma once
// A hidden object placed in a level's scene: the base of the pictures of an episode's task
// list. It owns the state machine of IHiddenObject, its save record ({"ST":n}) and the tap
// handling: a tap while play runs raises InteractiveDown and hands an Available object to the
// level's collect routine; in any other state a tap does nothing (so a second tap during the
// flight is ignored). The collider is enabled only while Available.
#include <string>

#include "game/episodes/HiddenObjectSaveData.h"
#include "game/episodes/IHiddenObject.h"
#include "game/episodes/IInteractive.h"
#include "platform/engine/Component.h"
#include "platform/physics/Collider2D.h"

namespace Quillmere {

class HiddenObjectBehaviour : public Platform::Component, public IHiddenObject, public IInteractive {
public:
    QM_TYPE(HiddenObjectBehaviour)
    using HiddenObjectSaveData = Quillmere::HiddenObjectSaveData;

    States defaultState = States::Available;  // NotAvailable for objects a spawner brings in
    float DummyScale = 1;                     // scale factor of the flying copy
    Platform::Ref<Platform::Collider2D> Collider;

    // IHiddenObject
    std::string SpriteID() const override;
    States CurrentState() const override { return _currentState; }
    Platform::Transform& transform() const override { return Component::GetTransform(); }
    void Init() override;
    void SetState(States state) override;
    void OnStateChanged(States state) override {}
    void Collect() override;
    SpritePtr GetSprite() const override { return nullptr; }
    TransformDataForDummy GetTransformDataForDummy() const override { return {}; }
    float GetScale() const override { return DummyScale; }

    // IInteractive
    void OnClick() override;
    Platform::Transform& GetTransform() const override { return Component::GetTransform(); }
    bool IsActive() const override;

    // ISavable: the record's text; a restored text must hold a state 1..5, else the current
    // state stays (with a warning), so a mismatched text never hides an object for good.
    std::string GetData() override { return saveData.DeserializeData(); }
    void SetData(const std::string& text) override;

    const HiddenObjectSaveData& SaveData() const { return saveData; }
    void Describe(Platform::FieldVisitor& f) override;

protected:
    States _currentState = States::NULL_;
    HiddenObjectSaveData saveData;
};

}  // namespace Quillmere

#pragma once
// A tappable pickup that is not part of the episode's task list: a tap while play runs
// collects it at once (no flight, no win check). Its state is saved like a hidden object's
// ({"ST":n}), and a requested NULL state means Available rather than the default.
#include <string>

#include "game/episodes/HiddenObjectSaveData.h"
#include "game/episodes/IHiddenObject.h"
#include "game/episodes/IInteractive.h"
#include "game/episodes/ISavable.h"
#include "platform/engine/Component.h"
#include "platform/physics/Collider2D.h"

namespace Quillmere {

class CollectableObjectBehaviour : public Platform::Component, public IInteractive, public SaveSystem::ISavable {
public:
    QM_TYPE(CollectableObjectBehaviour)
    using States = HiddenObjectStates;

    States defaultState = States::Available;
    Platform::Ref<Platform::BoxCollider2D> Collider;
    States debugCurrentState = States::NULL_;  // mirror of the state for inspection

    States CurrentState() const { return _currentState; }
    virtual void Init();
    void SetState(States state);
    virtual void OnStateChanged(States state) {}
    virtual void Collect() { SetState(States::Collected); }
    // For designer bindings: collected at once.
    void SetCollected() { SetState(States::Collected); }

    // IInteractive
    void OnClick() override;
    Platform::Transform& GetTransform() const override { return Component::GetTransform(); }
    bool IsActive() const override { return _currentState == States::Available && IsActiveAndEnabled(); }
    bool CanBeUsedByLoupe() const override { return true; }
    bool CanBeUsedByPointer() const override { return true; }

    // ISavable, with the same guard as hidden objects: only states 1..5 are restored.
    std::string GetData() override { return saveData.DeserializeData(); }
    void SetData(const std::string& text) override;

    void Start() override { Init(); }
    void Describe(Platform::FieldVisitor& f) override;

protected:
    HiddenObjectSaveData saveData;
    States _currentState = States::NULL_;
};

}  // namespace Quillmere

/*
 * Keeps a pickup's state, saved value and collider in step by sending start-up, taps and restored
 * saves through SetState.
 */
#include "game/episodes/CollectableObjectBehaviour.h"

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(CollectableObjectBehaviour);

void CollectableObjectBehaviour::Init() {
    // A state restored before Start is kept, because the default applies only while the state is
    // still NULL.
    if (_currentState == States::NULL_) SetState(defaultState);
}

void CollectableObjectBehaviour::SetState(States state) {
    if (state == States::NULL_) state = States::Available;
    _currentState = state;
    debugCurrentState = state;
    // A state that maps to 0 leaves the previously saved value in place.
    if (int saved = SaveMappedState(state); saved != 0) saveData.ST = saved;
    if (Platform::BoxCollider2D* collider = Collider.Get()) collider->SetEnabled(state == States::Available);
    OnStateChanged(state);
}

void CollectableObjectBehaviour::OnClick() {
    if (!LevelManager::IsGameRunning()) return;
    // Raised before Collect, so listeners still find the pickup in its state from before the tap.
    EventsManager::Instance()->InteractiveDown.Raise(this);
    Collect();
}

void CollectableObjectBehaviour::SetData(const std::string& text) {
    if (auto state = HiddenObjectSaveData::RestoredState(text, "Collectable \"" + Object().Path() + "\"", _currentState))
        SetState(*state);
}

void CollectableObjectBehaviour::Describe(Platform::FieldVisitor& f) {
    f("defaultState", defaultState);
    f("Collider", Collider);
}

}  // namespace Quillmere

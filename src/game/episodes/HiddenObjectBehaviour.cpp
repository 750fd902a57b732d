/*
 * Keeps the state of one hidden object and turns taps into collection. Init and a restored save
 * both go through SetState, which updates the collider and tells the listeners; a tap runs
 * OnClick, then Collect, which leaves the rest to the level.
 */
#include "game/episodes/HiddenObjectBehaviour.h"

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/Level.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/render/Sprite.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(HiddenObjectBehaviour);

std::string HiddenObjectBehaviour::SpriteID() const {
    SpritePtr sprite = GetSprite();
    return sprite ? sprite->name : " ";
}

void HiddenObjectBehaviour::Init() {
    // Only an object without a state gets the default, so one set earlier, such as a restored
    // state, survives Init.
    if (_currentState == States::NULL_) SetState(defaultState);
}

void HiddenObjectBehaviour::SetState(States state) {
    if (state == States::NULL_) state = defaultState;
    _currentState = state;
    // A mapped value of 0 leaves the record as it was, so the save can hold an older state than
    // _currentState.
    if (int saved = SaveMappedState(state); saved != 0) saveData.ST = saved;
    if (Platform::Collider2D* collider = Collider.Get()) collider->SetEnabled(state == States::Available);
    // Raised after the state and collider are set, so listeners that query the object see the new
    // values.
    EventsManager::Instance()->HiddenObjectStateChanged.Raise(this, state);
    OnStateChanged(state);
}

void HiddenObjectBehaviour::Collect() {
    if (_currentState != States::Available) return;
    if (Level* level = Level::Of(*this)) level->CollectHiddenObject(this);
    else Platform::Log::Error("Hidden object \"" + Object().Path() + "\" has no level to collect it");
}

void HiddenObjectBehaviour::OnClick() {
    if (!LevelManager::IsGameRunning()) return;
    EventsManager::Instance()->InteractiveDown.Raise(this);
    Collect();
}

bool HiddenObjectBehaviour::IsActive() const { return _currentState == States::Available && IsActiveAndEnabled(); }

void HiddenObjectBehaviour::SetData(const std::string& text) {
    if (auto state = HiddenObjectSaveData::RestoredState(text, "Hidden object \"" + Object().Path() + "\"", _currentState))
        SetState(*state);
}

void HiddenObjectBehaviour::Describe(Platform::FieldVisitor& f) {
    f("defaultState", defaultState);
    f("DummyScale", DummyScale);
    f("Collider", Collider);
}

}  // namespace Quillmere

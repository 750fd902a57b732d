/*
 * Drives a tap-once prop through its states and reveals its hidden object. SetState is the hub:
 * Init, a tap, the end of the animation, the object's collection and a restore all go through it,
 * and it brings the animator, collider, hidden object, Dummy and save record into line with the
 * new state. The normal path is OnClick, IsPlaying, OnEndAnimation, Played, so it depends on the
 * play clip raising its end event. SetData reads the hidden object's state, which must therefore
 * be restored before the prop's.
 */
#include "game/episodes/OnceSpawner.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/HiddenObjectBehaviour.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(OnceSpawner);
QM_REGISTER_METHOD(OnceSpawner, OnEndAnimation);
QM_REGISTER_METHOD(OnceSpawner, ForcePlayAnimation);

using ObjectStates = HiddenObjectStates;

// Despite the names, this method writes the record as text and SerializeData reads it back.
std::string OnceSpawner::SaveData::DeserializeData() const { return nlohmann::json{{"S", S}}.dump(); }

bool OnceSpawner::SaveData::SerializeData(const std::string& text) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto it = j.find("S");
    if (it == j.end() || !it->is_number_integer()) return false;
    long long v = it->get<long long>();
    // Checked while still a long long: 3000000000 would not fit the int S and is refused before
    // the cast.
    if (v < INT_MIN || v > INT_MAX) return false;
    S = static_cast<int>(v);
    return true;
}

void OnceSpawner::Init() {
    // Only an unset state is replaced, so a state restored before Init survives. The Connected
    // test below likewise keeps a second Init from subscribing twice.
    if (CurrentState == States::NULL_) SetState(States::NotPlayedYet);
    if (DisableDummyOnCollectedObject && !objectStateChanged.Connected()) {
        objectStateChanged = EventsManager::Instance()->HiddenObjectStateChanged.Add(
            [this](IHiddenObject* object, ObjectStates state) {
                HiddenObjectBehaviour* own = HiddenObject.Get();
                if (own && object == static_cast<IHiddenObject*>(own) && state == ObjectStates::WillCollected)
                    SetState(States::Played);
            });
    }
}

void OnceSpawner::PlayState(const std::string& name, float normalizedTime) {
    if (Platform::Animator* animator = Animator.Get()) animator->Play("Base Layer." + name, 0, normalizedTime);
}

void OnceSpawner::SetState(States state) {
    if (state == States::NULL_) state = States::NotPlayedYet;
    States previous = CurrentState;
    CurrentState = state;
    // The record is updated on every change, so GetData can return it without looking at
    // CurrentState.
    saveData.S = static_cast<int>(state);
    Platform::BoxCollider2D* collider = Collider.Get();
    switch (state) {
        case States::Played: {
            // A restore or a forced finish jumps to the last pose of the play animation.
            if (previous != States::IsPlaying) PlayState(playAnimName, 1);
            HiddenObjectBehaviour* object = HiddenObject.Get();
            // Only a NotAvailable object is released; one that is already out or collected is not
            // set back to Available when Played is entered again.
            if (object && object->CurrentState() == ObjectStates::NotAvailable) object->SetState(ObjectStates::Available);
            if (collider) collider->SetEnabled(false);
            if (Dummy) {
                // The delayed hide needs a running component, so an inactive prop calls HideDummy
                // directly.
                if (IsActiveAndEnabled()) StartRoutine(HideDummyNextFrame(), "OnceSpawner.HideDummy");
                else HideDummy();
            }
            break;
        }
        case States::IsPlaying:
            PlayState(playAnimName, 0);
            if (collider) collider->SetEnabled(false);
            break;
        case States::NotPlayedYet:
            PlayState(idleAnimName, -1);
            if (collider) collider->SetEnabled(true);
            if (Platform::SceneObject* dummy = Dummy.Get()) dummy->SetActive(true);
            break;
        default:
            break;
    }
}

Platform::Routine OnceSpawner::HideDummyNextFrame() {
    co_await Platform::WaitFrames(1);
    HideDummy();
}

void OnceSpawner::HideDummy() {
    Platform::SceneObject* dummy = Dummy.Get();
    if (!dummy) return;
    if (DisableDummyOnCollectedObject) {
        HiddenObjectBehaviour* object = HiddenObject.Get();
        // A missing object counts as Collected, so its picture is still removed. With the flag on
        // and the object merely Available, the picture stays; the later WillCollected event enters
        // Played again and brings control back here.
        ObjectStates s = object ? object->CurrentState() : ObjectStates::Collected;
        if (s != ObjectStates::WillCollected && s != ObjectStates::Collected) return;
    }
    dummy->SetActive(false);
}

void OnceSpawner::ForcePlayAnimation() { SetState(States::IsPlaying); }

void OnceSpawner::OnEndAnimation() {
    // An end event that arrives in another state is ignored, so it cannot turn an untouched prop
    // into a played one.
    if (CurrentState == States::IsPlaying) SetState(States::Played);
}

bool OnceSpawner::IsItemCollected() const {
    HiddenObjectBehaviour* object = HiddenObject.Get();
    return object && object->CurrentState() == ObjectStates::Collected;
}

void OnceSpawner::OnClick() {
    if (!LevelManager::IsGameRunning()) return;
    // Raised before the state changes, so listeners still see the prop as it was before the tap.
    EventsManager::Instance()->InteractiveDown.Raise(this);
    SetState(States::IsPlaying);
}

Platform::Vec3 OnceSpawner::GetPositionForTool() const {
    if (Platform::SceneObject* place = OverridePositionForTool.Get()) return place->GetTransform().Position();
    return GetPosition();
}

void OnceSpawner::SetData(const std::string& text) {
    // Parsed into a separate record, so unusable text leaves saveData alone. The text {"S":0}
    // reads correctly but still fails the 1..3 test.
    SaveData record;
    bool read = record.SerializeData(text);
    bool valid = read && record.S >= 1 && record.S <= 3;
    // The object's state outranks the text: with {"S":1} and a collected object, the prop would
    // otherwise become tappable again with nothing left to reveal.
    if (IsItemCollected()) {
        if (!valid)
            Platform::Log::Warning("Once spawner \"" + Object().Path() + "\": saved text \"" + text +
                                   "\" holds no state 1..3; its object is collected, so it is played");
        SetState(States::Played);
        return;
    }
    if (!valid) {
        const char* name = Platform::EnumName(CurrentState);
        Platform::Log::Warning("Once spawner \"" + Object().Path() + "\": saved text \"" + text +
                               "\" holds no state 1..3; it keeps " + (name ? name : "its state"));
        return;
    }
    // A saved 2 (IsPlaying) starts the animation again from its beginning, and its end event then
    // completes the reveal.
    SetState(static_cast<States>(record.S));
}

void OnceSpawner::Describe(Platform::FieldVisitor& f) {
    f("Animator", Animator);
    f("idleAnimName", idleAnimName);
    f("playAnimName", playAnimName);
    f("OverridePositionForTool", OverridePositionForTool);
    f("HiddenObject", HiddenObject);
    f("Dummy", Dummy);
    f("DisableDummyOnCollectedObject", DisableDummyOnCollectedObject);
    f("CurrentState", CurrentState);
    f("Collider", Collider);
}

}  // namespace Quillmere

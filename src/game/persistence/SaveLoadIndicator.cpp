/*
 * Toggles a scene object from the save manager's start and end events and spins it while it is
 * visible. Start makes the subscriptions and then hides the mark, Update turns it, and OnDestroy
 * drops the subscriptions, whose callbacks hold this component's pointer.
 */
#include "game/persistence/SaveLoadIndicator.h"

#include "game/persistence/SaveManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Transform.h"

namespace VeskSaveSystem {
QM_REGISTER_COMPONENT(SaveLoadIndicator);

void SaveLoadIndicator::Describe(Platform::FieldVisitor& f) {
    f("Model", Model);
    f("RotateSpeed", RotateSpeed);
}

Platform::SceneObject* SaveLoadIndicator::Target() { return Model ? Model.Get() : &Object(); }

void SaveLoadIndicator::Show(bool visible) {
    if (auto* t = Target()) t->SetActive(visible);
}

void SaveLoadIndicator::Start() {
    // The manager must exist before this component starts, since the instance is used at once.
    auto& events = SaveManager::Instance()->Events;
    saveEvents += events.LoadStarted.Add([this] { Show(true); });
    saveEvents += events.SaveStarted.Add([this] { Show(true); });
    // The outcome is ignored: a failed load hides the mark too.
    saveEvents += events.LoadEnded.Add([this](bool) { Show(false); });
    saveEvents += events.SaveEnded.Add([this](bool) { Show(false); });
    Show(false);
}

void SaveLoadIndicator::Update() {
    auto* t = Target();
    if (!t || !t->IsActiveInHierarchy()) return;
    auto& transform = t->GetTransform();
    Platform::Vec3 euler = transform.LocalEulerAngles();
    euler.z += RotateSpeed;
    transform.SetLocalEulerAngles(euler);
}

void SaveLoadIndicator::OnDestroy() { saveEvents.Clear(); }

}  // namespace VeskSaveSystem

/*
 * Alternates clear and smoky spells with one countdown: Start sets the first clear spell, Update
 * runs the clock down, and ChangeState restarts it, then tells the event hub and the animators.
 */
#include "game/episodes/EpisodeLowVisibility.h"

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/LowVisibilityManager.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(EpisodeLowVisibility);

void EpisodeLowVisibility::Start() {
    _timer = static_cast<float>(LowVisibilityManager::RemoteData.PopUpBeforeLowVisOpenTime);
    _isSmokeActivated = false;
}

void EpisodeLowVisibility::Update() {
    if (LevelManager::IsGameRunning()) _timer -= Platform::Time::DeltaTime();
    // A timer that has run out switches even while play is locked.
    if (_timer <= 0) ChangeState(!_isSmokeActivated);
}

void EpisodeLowVisibility::ChangeState(bool state) {
    const auto& data = LowVisibilityManager::RemoteData;
    // Reads the old flag before the next line overwrites it: going from clear to smoke the flag is
    // still false, so ActiveTime is taken, and going back it is true, so DisableTime. With the two
    // lines swapped, each spell would last the other's time.
    _timer = static_cast<float>(_isSmokeActivated ? data.DisableTime : data.ActiveTime);
    _isSmokeActivated = state;
    EventsManager::Instance()->LowVisibilityStateChanged.Raise(state);
    if (Platform::Animator* a = SmokeAnimator.Get()) a->SetBool(ActivatedParameter, state);
    for (auto& ref : Smokes)
        if (Platform::Animator* a = ref.Get()) a->SetBool(ActivatedParameter, state);
    Platform::Log::Info("Visibility changed");
}

void EpisodeLowVisibility::Describe(Platform::FieldVisitor& f) {
    f("SmokeAnimator", SmokeAnimator);
    f("Smokes", Smokes);
    f("timer", _timer);
    f("isSmokeActivated", _isSmokeActivated);
}

}  // namespace Quillmere

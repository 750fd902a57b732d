/*
 * Releases listed objects on a countdown held in spawnTimer. Start launches Timer, which takes one
 * off per second of play and calls TryRelease at zero; TryRelease then sets the next wait
 * according to the outcome. The routine ends for good once no listed object is NotAvailable.
 */
#include "game/episodes/TimeSpawner.h"

#include "game/core/LevelManager.h"
#include "game/episodes/EpisodeVisibleArea.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(TimeSpawner);

using States = HiddenObjectStates;

SpriteHiddenObject* TimeSpawner::NextObject() const {
    for (auto& ref : Objects)
        if (SpriteHiddenObject* o = ref.Get(); o && o->CurrentState() == States::NotAvailable) return o;
    return nullptr;
}

SpriteHiddenObject* TimeSpawner::CurrentObject() const {
    for (auto& ref : Objects)
        if (SpriteHiddenObject* o = ref.Get(); o && o->CurrentState() == States::Available) return o;
    return nullptr;
}

void TimeSpawner::Start() { timer = StartRoutine(Timer(), "TimeSpawner.Timer"); }

Platform::Routine TimeSpawner::Timer() {
    // With a SpawnDelay of 10 the first tick leaves 9, so the first try comes on the tenth tick.
    spawnTimer = SpawnDelay;
    co_await Platform::WaitSeconds(1);
    for (;;) {
        // The clock stands still while play is paused.
        while (!LevelManager::IsGameRunning()) co_await Platform::WaitFrames(1);
        --spawnTimer;
        if (spawnTimer <= 0) TryRelease();
        if (!NextObject()) co_return;
        co_await Platform::WaitSeconds(1);
    }
}

void TimeSpawner::TryRelease() {
    isVisible = EpisodeVisibleArea::Contains(GetTransform().Position().XY());
    if (isVisible && !SpawnInCameraBounds) {
        // Added to a counter that normally stands at 0, giving two more ticks.
        spawnTimer += RetryOnScreenSeconds;
        return;
    }
    if (!SpawnMultiply && CurrentObject()) {
        // The delay restarts here, not when the object is found: if it is found 3 seconds into a
        // 10 second delay, the next release is tried 7 seconds later.
        spawnTimer = SpawnDelay;
        return;
    }
    if (SpriteHiddenObject* next = NextObject()) {
        spawnTimer = SpawnDelay;
        next->SetState(States::Available);
    }
}

void TimeSpawner::Describe(Platform::FieldVisitor& f) {
    f("SpawnDelay", SpawnDelay);
    f("SpawnMultiply", SpawnMultiply);
    f("SpawnInCameraBounds", SpawnInCameraBounds);
    f("Objects", Objects);
}

}  // namespace Quillmere

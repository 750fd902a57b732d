#pragma once
// Releases its hidden objects by itself, one at a time: from its first frame a timer counts
// whole seconds of running play (it stops while play is paused) and, every SpawnDelay seconds,
// tries to make the next object inside (NotAvailable) Available, without an appearance
// animation. It never releases while its position is on screen (unless SpawnInCameraBounds)
// and then tries again about 2 seconds later; without SpawnMultiply it waits until the
// previous object is found, and then a full delay. It keeps no state of its own.
//
// Document form:
//   {"type": "TimeSpawner", "SpawnDelay": 10, "SpawnMultiply": false,
//    "SpawnInCameraBounds": false, "Objects": [{"ref": 93}, {"ref": 95}]}
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Quillmere {

class SpriteHiddenObject;

class TimeSpawner : public Platform::Component {
public:
    QM_TYPE(TimeSpawner)

    // Seconds added when the spawner was on screen at its try.
    static constexpr int RetryOnScreenSeconds = 2;

    int SpawnDelay = 10;               // seconds between tries
    bool SpawnMultiply = false;        // release even while an earlier object is still available
    bool SpawnInCameraBounds = false;  // release even while the spawner is on screen
    std::vector<Platform::Ref<SpriteHiddenObject>> Objects;  // default state NotAvailable
    bool isVisible = false;            // the last visibility check
    int spawnTimer = 0;                // seconds to the next try

    // The first object still inside (NotAvailable), or null.
    SpriteHiddenObject* NextObject() const;
    // The first released object not yet found (Available), or null.
    SpriteHiddenObject* CurrentObject() const;
    bool TimerRunning() const { return timer.IsRunning(); }

    void Start() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Routine Timer();
    void TryRelease();
    Platform::RoutineHandle timer;
};

}  // namespace Quillmere

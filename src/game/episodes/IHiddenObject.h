#pragma once
// A findable object: one picture of an episode's task list. Its state moves forward only:
//   NULL -> default (Init) -> NotAvailable -> WillAvailable -> Available (spawners)
//   Available -> WillCollected -> Collected (the level's collect routine, after a tap)
// and may be replaced by a saved state (SetData). All objects whose sprites share a name are
// one kind of item (SpriteID) with one entry in the panel.
#include <string>

#include "game/core/CoreTypes.h"
#include "game/episodes/ISavable.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Quillmere {

// Where the flying copy of an object starts: a local position under the UI camera and a
// scale factor that the flight multiplies by GetScale().
struct TransformDataForDummy {
    Platform::Vec3 position{};
    float scale = 0;
};

class IHiddenObject : public SaveSystem::ISavable {
public:
    using States = HiddenObjectStates;

    // The name of GetSprite(), or " " when there is none.
    virtual std::string SpriteID() const = 0;
    virtual States CurrentState() const = 0;
    void SetCurrentState(States state) { SetState(state); }
    virtual Platform::Transform& transform() const = 0;
    // Sets the default state unless a state was already set (or restored).
    virtual void Init() = 0;
    virtual void SetState(States state) = 0;
    virtual void OnStateChanged(States state) = 0;
    virtual void Collect() = 0;
    virtual SpritePtr GetSprite() const = 0;
    virtual TransformDataForDummy GetTransformDataForDummy() const = 0;
    virtual float GetScale() const = 0;
};

// The state an object must come back in after a restart: half-way appearing counts as
// available, half-way collected as collected. Outside 1..5: 0 (the record stays unchanged).
int SaveMappedState(HiddenObjectStates state);
// Whether a saved value names a real state (1..5).
bool IsSavedStateValid(int value);

}  // namespace Quillmere

#pragma once
// A prop that releases its hidden objects one per tap, in list order. An object is inside while
// it is NotAvailable. A tap (while play runs and no release is starting) fires the animator's
// play trigger and sets the object WillAvailable; SpawnDelay seconds later a flying copy of
// its picture leaves DummySpawnPlace and flies to the object at DummySpeed, eased by
// DummyMoveCurve, showing the DummyAnimation frames and shown only where the object's
// VisibleCurves entry is above 0.5; on arrival the object becomes Available.
//
// Animator parameters (names are fields): trigger idleTrigger "Idle", trigger playTrigger
// "Play", trigger EndTrigger "End", bool EndBool "IsEmpty" (no object left after this one) and,
// if the controller has it, the integer HiddenObjectsCount "HiddenObjectsCount" (objects left).
// The spawner keeps no state of its own: after a restore its objects' states decide.
//
// Document form:
//   {"type": "MultiSpawner", "Animator": {"ref": 61}, "Collider": {"ref": 62},
//    "HiddenObjects": [{"ref": 73}, {"ref": 83}], "DummySpawnPlace": {"ref": 64},
//    "DummySpeed": 6, "DummyMoveCurve": [[0, 0, 0, 0], [1, 1, 0, 0]], "SpawnDelay": 0.1,
//    "DummySpriteOrderInLayer": 0, "DummyAnimation": ["Leaf1", "Leaf2"],
//    "VisibleCurves": [[[0, 0], [0.2, 1], [1, 1]]], "MirrorDummy": false}
#include <string>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/episodes/EpisodeSeams.h"
#include "game/episodes/IInteractive.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collider2D.h"

namespace Platform {
class SpriteRenderer;
}

namespace Quillmere {

class SpriteHiddenObject;

class MultiSpawner : public Platform::Component, public IInteractive, public IKindSpawner {
public:
    QM_TYPE(MultiSpawner)

    // Where the flying copy waits before its first move.
    static constexpr Platform::Vec3 DummyParkingPlace{-10000, -10000, -10000};
    // Sorting order of the flying copy: above the scene's pictures.
    static constexpr int DummySortingOrder = 1000;

    Platform::Ref<Platform::Animator> Animator;
    Platform::Ref<Platform::SceneObject> OverridePositionForTool;
    std::vector<Platform::Ref<SpriteHiddenObject>> HiddenObjects;  // release order; default NotAvailable
    Platform::Ref<Platform::SceneObject> DummySpawnPlace;           // where each copy starts
    float DummySpeed = 0;                                           // world units per second
    Platform::AnimationCurve DummyMoveCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    float SpawnDelay = 0.1f;
    int DummySpriteOrderInLayer = 0;     // used as the copy's object layer
    std::vector<SpritePtr> DummyAnimation;                // frames of the copy, one per frame
    std::vector<Platform::AnimationCurve> VisibleCurves;  // per object: the copy's visibility along its path
    bool MirrorDummy = false;
    Platform::Ref<Platform::BoxCollider2D> Collider;      // enabled while an object is inside
    std::string idleTrigger = "Idle";
    std::string playTrigger = "Play";
    std::string EndTrigger = "End";
    std::string EndBool = "IsEmpty";
    std::string HiddenObjectsCount = "HiddenObjectsCount";
    bool locked = false;  // a release is starting: taps are ignored

    // The first object still inside, or null.
    SpriteHiddenObject* NextObject() const;
    // How many objects are still inside.
    int ObjectsAvailableCount() const;
    void UnlockNextObject();

    // IKindSpawner: one frame later the prop is brought in line with its objects.
    Kinds SpawnerKind() const override { return Kinds::Multi; }
    HiddenObjectBehaviour* KindObject() const override;
    void Init() override;

    // IInteractive
    void OnClick() override;
    Platform::Vec3 GetPositionForTool() const override;
    Platform::Transform& GetTransform() const override { return Component::GetTransform(); }
    bool IsActive() const override { return ObjectsAvailableCount() > 0; }

    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Routine InitRoutine();
    Platform::Routine Release(Platform::Ref<SpriteHiddenObject> object);
    // Shows the copy exactly where the curve of its place along the path is above 0.5.
    static Platform::Routine CopyVisibility(Platform::Ref<Platform::SpriteRenderer> copy, Platform::Vec3 start,
                                            Platform::Vec3 end, Platform::AnimationCurve curve);
    void SetColliderEnabled(bool enabled);
};

}  // namespace Quillmere

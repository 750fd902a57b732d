/*
 * Turns taps on a prop into a one-by-one release of its hidden objects. The objects' own states
 * are the shared data: Init reads them to set up animator and collider, and each release moves one
 * object from NotAvailable through WillAvailable to Available. A release runs as a routine that
 * plays the prop, waits, then starts side routines which move and show a temporary copy while it
 * times the flight itself. The lock covers only the part before the copy appears, so flights may
 * overlap.
 */
#include "game/episodes/MultiSpawner.h"

#include <algorithm>
#include <limits>

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/HiddenObjectHelper.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "game/ui/Lerper.h"
#include "platform/anim/CurveFields.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(MultiSpawner);

using States = HiddenObjectStates;

// List order decides the release order; unset references and objects already on their way are
// skipped.
SpriteHiddenObject* MultiSpawner::NextObject() const {
    for (auto& ref : HiddenObjects)
        if (SpriteHiddenObject* o = ref.Get(); o && o->CurrentState() == States::NotAvailable) return o;
    return nullptr;
}

// An object that is WillAvailable no longer counts, although its copy may still be flying.
int MultiSpawner::ObjectsAvailableCount() const {
    int n = 0;
    for (auto& ref : HiddenObjects)
        if (SpriteHiddenObject* o = ref.Get(); o && o->CurrentState() == States::NotAvailable) ++n;
    return n;
}

// The first entry stands for the whole list; an empty list or an unset first reference gives null.
HiddenObjectBehaviour* MultiSpawner::KindObject() const {
    return HiddenObjects.empty() ? nullptr : HiddenObjects.front().Get();
}

void MultiSpawner::SetColliderEnabled(bool enabled) {
    if (Platform::BoxCollider2D* collider = Collider.Get()) collider->SetEnabled(enabled);
}

void MultiSpawner::Init() {
    if (!IsActiveAndEnabled()) {
        Platform::Log::Warning("Multi spawner \"" + Object().Path() + "\" is inactive at its episode's start; its prop is not synchronised");
        return;
    }
    StartRoutine(InitRoutine(), "MultiSpawner.Init");
}

Platform::Routine MultiSpawner::InitRoutine() {
    co_await Platform::WaitFrames(1);
    // The states are read after the wait, so changes made during that frame still count.
    int inside = ObjectsAvailableCount();
    int all = static_cast<int>(HiddenObjects.size());
    Platform::Animator* animator = Animator.Get();
    if (animator) animator->SetBool(EndBool, inside == 0);
    SetColliderEnabled(inside > 0);
    if (animator) {
        // Idle is for a partly emptied prop: with 3 objects, 1 or 2 inside fire it, 3 fire nothing
        // and 0 fires the end trigger instead.
        if (inside > 0 && inside != all) animator->SetTrigger(idleTrigger);
        if (inside == 0) animator->SetTrigger(EndTrigger);
        if (animator->HasParameter(HiddenObjectsCount, Platform::AnimatorParameterType::Int))
            animator->SetInteger(HiddenObjectsCount, inside);
    }
}

void MultiSpawner::OnClick() {
    if (!LevelManager::IsGameRunning() || locked) return;
    // Raised before the release is tried, so listeners hear of the tap even when nothing is left
    // inside.
    EventsManager::Instance()->InteractiveDown.Raise(this);
    UnlockNextObject();
}

void MultiSpawner::UnlockNextObject() {
    SpriteHiddenObject* next = NextObject();
    if (!next) return;
    StartRoutine(Release(Platform::Ref<SpriteHiddenObject>(next)), "MultiSpawner.Release");
}

Platform::Routine MultiSpawner::Release(Platform::Ref<SpriteHiddenObject> object) {
    // 1. The prop plays; the object is on its way.
    locked = true;
    // Counted while this object is still inside, hence the "< 2" and "- 1" below. With 3 inside,
    // the animator gets false and 2; with the last one, true and 0.
    int inside = ObjectsAvailableCount();
    if (Platform::Animator* animator = Animator.Get()) {
        animator->SetBool(EndBool, inside < 2);
        if (animator->HasParameter(HiddenObjectsCount, Platform::AnimatorParameterType::Int))
            animator->SetInteger(HiddenObjectsCount, inside - 1);
        animator->SetTrigger(playTrigger);
    }
    // Must come before the collider's count: it takes the object out of it, so releasing the last
    // one switches the collider off. It also makes the next tap pick another object.
    object->SetState(States::WillAvailable);
    SetColliderEnabled(ObjectsAvailableCount() > 0);
    co_await Platform::WaitSeconds(SpawnDelay);

    // 2. The flying copy, parked out of sight until its first move.
    locked = false;
    // The object may have gone during the delay; no copy has been made yet, so there is nothing to
    // tidy up.
    if (!object) co_return;
    Platform::SpriteRenderer* renderer = object->SpriteRenderer.Get();
    Platform::SpriteRenderer* copy = HiddenObjectHelper::CreateDummy(
        object->GetSprite(), object->GetTransform().Parent(), DummyParkingPlace, DummySortingOrder,
        renderer ? renderer->sortingLayerName : std::string("Default"), DummySpriteOrderInLayer);
    // References instead of raw pointers, because the copy can be destroyed while the routines
    // wait; each use checks them again.
    Platform::Ref<Platform::SceneObject> copyObject(&copy->Object());
    Platform::Ref<Platform::SpriteRenderer> copyRenderer(copy);
    // Both ends are read once, so the flight does not follow an object that moves later.
    Platform::Vec3 start = DummySpawnPlace ? DummySpawnPlace->GetTransform().Position() : GetTransform().Position();
    Platform::Vec3 end = object->GetTransform().Position();
    // The copy faces its direction of travel.
    float d = start.x - end.x;
    // From x 5 to x 2, d is 3 and the picture is flipped unless MirrorDummy is set. With equal x
    // it is flipped only when MirrorDummy is set.
    if (MirrorDummy ? d <= 0 : d > 0) {
        Platform::Vec3 scale = copy->GetTransform().LocalScale();
        copy->GetTransform().SetLocalScale({-scale.x, scale.y, scale.z});
    }

    // 3. The flight. Without a positive speed (or distance) the copy lands at once rather than
    // never arriving, which would hold the object back until the next restart.
    float dist = Platform::Vec3::Distance(start, end);
    // The lerper takes a share of the path per second, not world units: 12 units at DummySpeed 6
    // give a duration of 2 seconds and a speed of 0.5.
    bool moves = DummySpeed > 0 && dist > 0;
    float duration = moves ? dist / DummySpeed : 0;
    float speed = moves ? DummySpeed / dist : std::numeric_limits<float>::infinity();
    StartRoutine(VeskPack::Help::Lerper::LerpVector3IE(start, end, speed, DummyMoveCurve,
                                                       [copyObject](Platform::Vec3 p) {
                                                           if (Platform::SceneObject* o = copyObject.Get())
                                                               o->GetTransform().SetPosition(p);
                                                       }),
                 "MultiSpawner.Move");

    // 4. Visibility along the path, for objects that have a curve.
    auto it = std::find_if(HiddenObjects.begin(), HiddenObjects.end(),
                           [&](const Platform::Ref<SpriteHiddenObject>& r) { return r.Get() == object.Get(); });
    // Curves are matched to objects by position in the list. An object past the end of
    // VisibleCurves gets no visibility routine, and its copy is left as created.
    size_t index = static_cast<size_t>(it - HiddenObjects.begin());
    if (it != HiddenObjects.end() && index < VisibleCurves.size()) {
        Platform::Log::Info("Find");
        StartRoutine(CopyVisibility(copyRenderer, start, end, VisibleCurves[index]), "MultiSpawner.Visibility");
    }

    // 5. The frames of the copy during the flight, then the object itself.
    if (!DummyAnimation.empty()) {
        float elapsed = 0;
        size_t frame = 0;
        // One picture per rendered frame, starting over after the last, so the animation's pace
        // follows the frame rate while the flight's length follows elapsed time. A duration of 0
        // skips the loop.
        while (elapsed < duration) {
            if (Platform::SpriteRenderer* r = copyRenderer.Get()) r->sprite = DummyAnimation[frame];
            frame = (frame + 1) % DummyAnimation.size();
            co_await Platform::WaitFrames(1);
            elapsed += Platform::Time::DeltaTime();
        }
    } else {
        co_await Platform::WaitSeconds(duration);
    }
    // The object becomes available before the copy is removed. Destroying the copy is also what
    // ends its visibility routine.
    if (object) object->SetState(States::Available);
    if (Platform::SceneObject* o = copyObject.Get()) Platform::Destroy(o);
}

// Projects the copy's position onto the path once per frame, so visibility depends on place rather
// than time and follows the eased movement. On a path from x 0 to x 4, a copy at x 1 gives 4 / 16
// = 0.25 for the curve.
Platform::Routine MultiSpawner::CopyVisibility(Platform::Ref<Platform::SpriteRenderer> copy, Platform::Vec3 start,
                                               Platform::Vec3 end, Platform::AnimationCurve curve) {
    Platform::Vec3 path = end - start;
    float length2 = path.x * path.x + path.y * path.y + path.z * path.z;
    for (;;) {
        Platform::SpriteRenderer* r = copy.Get();
        // The only way out of the endless loop: the copy is gone or marked destroyed.
        if (!r || r->Object().IsDestroyed()) co_return;
        Platform::Vec3 along = r->GetTransform().Position() - start;
        // The copy's place along its path, unclamped; a path of no length counts as arrived.
        float t = length2 > 0 ? (along.x * path.x + along.y * path.y + along.z * path.z) / length2 : 1;
        // Exactly 0.5 still hides the copy.
        r->SetEnabled(curve.Evaluate(t) > 0.5f);
        co_await Platform::WaitFrames(1);
    }
}

// A set override place wins; otherwise the tool goes to the spawner's usual position.
Platform::Vec3 MultiSpawner::GetPositionForTool() const {
    if (Platform::SceneObject* place = OverridePositionForTool.Get()) return place->GetTransform().Position();
    return GetPosition();
}

// The lock is not among the described fields, so a release in its starting phase is not carried
// over by them.
void MultiSpawner::Describe(Platform::FieldVisitor& f) {
    f("Animator", Animator);
    f("OverridePositionForTool", OverridePositionForTool);
    f("HiddenObjects", HiddenObjects);
    f("DummySpawnPlace", DummySpawnPlace);
    f("DummySpeed", DummySpeed);
    f("DummyMoveCurve", DummyMoveCurve);
    f("SpawnDelay", SpawnDelay);
    f("DummySpriteOrderInLayer", DummySpriteOrderInLayer);
    f("DummyAnimation", DummyAnimation);
    f("VisibleCurves", VisibleCurves);
    f("MirrorDummy", MirrorDummy);
    f("Collider", Collider);
    f("idleTrigger", idleTrigger);
    f("playTrigger", playTrigger);
    f("EndTrigger", EndTrigger);
    f("EndBool", EndBool);
    f("HiddenObjectsCount", HiddenObjectsCount);
}

}  // namespace Quillmere

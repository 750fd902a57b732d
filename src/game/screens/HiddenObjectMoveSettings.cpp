/*
 * Runs the flight of a found object's sprite to its panel entry as a routine. MoveIE() copies the
 * settings into a Flight, and Fly() reads everything it needs from the object, creates the copy
 * under the flight camera and moves it once per frame until its progress reaches 1 or an end goes
 * away. A guard living in the routine's frame owns the copy, so ending or destroying the routine
 * also removes it.
 */
#include "game/screens/HiddenObjectMoveSettings.h"

#include <cmath>

#include "game/camera/MainCamera.h"
#include "game/episodes/HiddenObjectHelper.h"
#include "platform/anim/CurveFields.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace Quillmere {
QM_REGISTER_ASSET(HiddenObjectMoveSettings);

using Platform::Vec3;

namespace {
// Destroys the flying copy however the flight ends.
struct CopyGuard {
    Platform::Ref<Platform::SceneObject> copy;
    ~CopyGuard() {
        Platform::SceneObject* o = copy.Get();
        // The copy may already have gone with its parent, and at shutdown there may be no engine
        // left to destroy it with.
        if (o && !o->IsDestroyed() && Platform::Engine::Current()) Platform::Destroy(o);
    }
};
}  // namespace

Platform::Camera* HiddenObjectMoveSettings::FlightCamera() {
    if (MainCamera* main = MainCamera::Instance())
        if (Platform::Camera* canvas = main->CanvasCamera.Get()) return canvas;
    return HiddenObjectHelper::UiCamera();
}

Platform::AnimationCurve HiddenObjectMoveSettings::GetYCurve(float maxVal, float scale) const {
    return YCurve(UpY, UpYTime, maxVal, scale);
}

// Builds progress over time, where 0 is the start height and 1 the entry's. The negated comparison
// below also sends a NaN height to the plain curve, and it keeps the division by maxVal away from
// zero.
Platform::AnimationCurve HiddenObjectMoveSettings::YCurve(float upY, float upYTime, float maxVal, float scale) {
    // A flight that starts at the entry's height has nothing to swing against.
    if (!(std::fabs(maxVal) > 1e-4f)) return Platform::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // Equals -upY * scale / maxVal: with upY 2, scale 1 and a height difference of 4 it is -0.5,
    // so the copy first moves 2 units away from the entry.
    float middle = 1 - (upY * scale + maxVal) / maxVal;
    return Platform::AnimationCurve({{0, 0, 0, 0}, {upYTime, middle, 0, 0}, {1, 1, 0, 0}});
}

Platform::Routine HiddenObjectMoveSettings::MoveIE(IHiddenObject& obj, Platform::Ref<Platform::SceneObject> endPos) const {
    // The flight keeps its own copy of the settings: it never reads the asset after it started.
    return Fly(Flight{Speed, UpY, UpYTime, MoveXCurve, ZPos, EndScale, Layer, SortingLayerName, SortingOrder}, obj,
               std::move(endPos));
}

Platform::Routine HiddenObjectMoveSettings::Fly(Flight s, IHiddenObject& obj, Platform::Ref<Platform::SceneObject> endPos) {
    Platform::Camera* camera = FlightCamera();
    SpritePtr sprite = obj.GetSprite();
    TransformDataForDummy data = obj.GetTransformDataForDummy();
    float objScale = obj.GetScale();
    // From here on obj may be gone (the episode can be replaced during the flight).
    if (!camera || !endPos) co_return;
    Platform::SpriteRenderer* renderer = HiddenObjectHelper::CreateDummy(sprite, &camera->GetTransform(), data.position,
                                                                         s.SortingOrder, s.SortingLayerName, s.Layer);
    // Must follow the creation directly, so that each later exit, including a stop during the
    // wait, destroys the copy.
    CopyGuard guard{&renderer->Object()};
    Platform::Transform& copy = renderer->GetTransform();
    Vec3 local = data.position;
    local.z = s.ZPos;
    copy.SetLocalPosition(local);
    float uniform = data.scale * objScale;
    copy.SetLocalScale({uniform, uniform, uniform});

    Vec3 start = copy.Position();
    Vec3 startScale = copy.LocalScale();
    // Converts EndScale to this camera's units: an orthographic size of 540 gives 108, so an
    // EndScale of 0.9 becomes 97.2.
    float unit = camera->orthographicSize / ReferenceCameraSize;
    Vec3 endScale{s.EndScale * unit, s.EndScale * unit, s.EndScale * unit};
    // Computed once from the height difference at the start. If the entry moves later, the swing
    // scales with the new difference, but the curve still ends on the entry.
    Platform::AnimationCurve curveY = YCurve(s.UpY, s.UpYTime, std::fabs(start.y - endPos->GetTransform().Position().y), startScale.x);
    float i = 0;
    while (true) {
        Platform::SceneObject* target = endPos.Get();
        // Checked after every wait, since the entry or the copy can be destroyed between frames.
        if (!target || target->IsDestroyed() || !guard.copy) co_return;
        Vec3 end = target->GetTransform().Position();
        float progress = s.MoveXCurve.Evaluate(i);
        copy.SetPosition({start.x + (end.x - start.x) * progress, start.y + (end.y - start.y) * curveY.Evaluate(i), start.z});
        // The position may overshoot if MoveXCurve leaves 0 to 1; the clamp keeps the scale
        // between its two ends.
        copy.SetLocalScale(startScale + (endScale - startScale) * Platform::Mathf::Clamp01(progress));
        co_await Platform::WaitFrames(1);
        // A Speed of 2 finishes after 0.5 of summed frame time. The step that reaches 1 is not
        // drawn: the routine ends and the guard removes the copy.
        i += Platform::Time::DeltaTime() * s.Speed;
        if (i >= 1) co_return;
    }
}

void HiddenObjectMoveSettings::Describe(Platform::FieldVisitor& f) {
    f("Speed", Speed);
    f("UpY", UpY);
    f("UpYTime", UpYTime);
    f("MoveXCurve", MoveXCurve);
    f("ZPos", ZPos);
    f("EndScale", EndScale);
    f("Layer", Layer);
    f("SortingLayerName", SortingLayerName);
    f("SortingOrder", SortingOrder);
}

}  // namespace Quillmere

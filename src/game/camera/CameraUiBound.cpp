/*
 * Converts the vertical distance between this object and Border into scene units and stores it in
 * the main camera's BoundsOffsetY in LateUpdate. An Up strip writes y and a Down strip writes x,
 * so one of each can share the vector.
 */
#include "game/camera/CameraUiBound.h"

#include "game/camera/MainCamera.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

QM_ENUM_NAMES(Quillmere::CameraUiBound::ControlBounds, {Quillmere::CameraUiBound::ControlBounds::Up, "Up"},
              {Quillmere::CameraUiBound::ControlBounds::Down, "Down"});

namespace Quillmere {
QM_REGISTER_COMPONENT(CameraUiBound);

float CameraUiBound::MeasuredOffset() const {
    MainCamera* camera = MainCamera::Instance();
    Platform::SceneObject* border = Border.Get();
    if (!camera || !border) return 0;
    float layoutSize = DefaultCameraSize;
    if (Platform::Camera* canvas = camera->CanvasCamera.Get(); canvas && canvas->orthographicSize > 0)
        layoutSize = canvas->orthographicSize;
    if (layoutSize <= 0) return 0;
    // A border 108 pixels below, a canvas size of 540 and a scene size of 5 give -108 * 5 / 540 =
    // -1, so the usable height shrinks by 1.
    return (border->GetTransform().Position().y - GetTransform().Position().y) * (camera->Size() / layoutSize);
}

void CameraUiBound::LateUpdate() {
    MainCamera* camera = MainCamera::Instance();
    if (!camera || !Border.Get()) return;
    float d = MeasuredOffset();
    if (ControlBound == ControlBounds::Up) camera->BoundsOffsetY.y = d;
    else camera->BoundsOffsetY.x = -d;
}

void CameraUiBound::Describe(Platform::FieldVisitor& f) {
    f("DefaultCameraSize", DefaultCameraSize);
    f("Border", Border);
    f("ControlBound", ControlBound);
}

}  // namespace Quillmere

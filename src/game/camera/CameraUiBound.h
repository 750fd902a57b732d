#pragma once
// Measures one UI strip of the in-level canvas (the panel at the bottom, the bar at the top)
// and tells the main camera how much of the view it covers, so the usable view that the camera
// keeps inside the level excludes it. It sits at one end of the strip; Border marks the other.
//
// Our canvases are overlays whose world units are screen pixels, so the layout's camera size is
// the canvas camera's live size (half the screen height); DefaultCameraSize is used only when
// the main camera has no canvas camera.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Quillmere {

class CameraUiBound : public Platform::Component {
public:
    QM_TYPE(CameraUiBound)
    enum class ControlBounds { Up = 0, Down = 1 };

    float DefaultCameraSize = 5;
    Platform::Ref<Platform::SceneObject> Border;
    ControlBounds ControlBound = ControlBounds::Up;

    // The strip's height in scene world units at the camera's current size (signed as stored).
    float MeasuredOffset() const;

    void LateUpdate() override;
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

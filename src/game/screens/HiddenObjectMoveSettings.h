#pragma once
// How a found object flies into its entry of the panel: a copy of its sprite appears where the
// object is (seen through the canvas camera), swings away from the entry's height, then travels
// into the entry and shrinks to EndScale. The entry's position is read every frame, so the copy
// follows an entry that scrolls. One asset, held by the hidden objects panel.
//
// The copy lives under the canvas camera, which draws it over the canvases. It is destroyed on
// every way out of the flight: its landing, the entry going away, and the routine being stopped
// (the level unloading, the episode replaced).
//
// Our canvas camera's units are screen pixels; EndScale is given in units of the canvas camera
// size the layout assumes (ReferenceCameraSize), so designers' values keep their meaning.
#include <string>

#include "game/episodes/IHiddenObject.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/assets/DataAsset.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Camera;
}

namespace Quillmere {

class HiddenObjectMoveSettings : public Platform::DataAsset {
public:
    QM_TYPE(HiddenObjectMoveSettings)
    static constexpr float ReferenceCameraSize = 5;

    float Speed = 2;
    float UpY = 2;
    float UpYTime = 0.1f;
    Platform::AnimationCurve MoveXCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float ZPos = 0;
    float EndScale = 0.9f;
    int Layer = 2;
    std::string SortingLayerName = "Default";
    int SortingOrder = 1000;

    // The flight of a copy of obj into endPos. obj is read before the first wait only.
    Platform::Routine MoveIE(IHiddenObject& obj, Platform::Ref<Platform::SceneObject> endPos) const;
    // The vertical progress curve: 0 -> swing -> 1 (flat without a height difference).
    Platform::AnimationCurve GetYCurve(float maxVal, float scale) const;
    // The camera the copy is placed under: the main camera's canvas camera, else the one tagged
    // "UICamera".
    static Platform::Camera* FlightCamera();

    void Describe(Platform::FieldVisitor& f) override;

private:
    struct Flight {
        float Speed, UpY, UpYTime;
        Platform::AnimationCurve MoveXCurve;
        float ZPos, EndScale;
        int Layer;
        std::string SortingLayerName;
        int SortingOrder;
    };
    static Platform::Routine Fly(Flight s, IHiddenObject& obj, Platform::Ref<Platform::SceneObject> endPos);
    static Platform::AnimationCurve YCurve(float upY, float upYTime, float maxVal, float scale);
};

}  // namespace Quillmere

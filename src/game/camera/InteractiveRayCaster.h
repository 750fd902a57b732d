#pragma once
// Turns a tap into a click: a press and a release of the primary pointer that moved no more
// than DeadZone pixels, while play runs, calls OnClick() of the IInteractive under the finger
// (a hidden object, a spawner, a room door); a tap on nothing interactive plays the error
// sound and leaves the miss effect there.
//
// A point test with a camera converts the screen point with that camera and asks the 2D
// physics for the first collider there, among the colliders that camera sees: the canvas camera
// sees those on canvas objects (rectangle transforms), the scene camera the others. A blocking
// hit is a hit without an IInteractive. Because our canvases take input through the UI event
// system rather than colliders, a press on a UI graphic that takes input counts as a blocking
// canvas hit too, except on the PassThrough surfaces (the camera's gesture area) and inside an
// opened room view, whose pictures are tested with the canvas camera instead.
#include <vector>

#include "game/audio/AudioField.h"
#include "game/episodes/IInteractive.h"
#include "platform/assets/Template.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"

namespace Platform {
class Collider2D;
}

namespace Quillmere {

class InteractiveRayCaster : public Platform::Component {
public:
    QM_TYPE(InteractiveRayCaster)

    float DeadZone = 1;
    VeskPack::Audio::AudioField AudioOnErrorClick;  // the miss sound; none without clips
    const Platform::Template* ObjectOnClick = nullptr;  // the miss effect
    float Scale = 1;
    std::vector<Platform::Ref<Platform::SceneObject>> PassThrough;
    Platform::Vec3 downPos;
    bool isDown = false;

    // The canvas camera while a room is opened, otherwise the scene camera.
    Platform::Camera* currentCamera() const;

    // What a point test with this camera finds at a screen point (top-left pixels), or null.
    static Platform::Collider2D* PointTest(const Platform::Camera* camera, Platform::Vec2 screen);
    // True when a press here lands on the canvas without reaching anything interactive there.
    bool BlockedOnCanvas(Platform::Vec2 screen) const;
    // The object a tap at this point would click now (null: a miss or nothing), and the object
    // that stopped it, if anything did. Reads the same rules as a real tap, without tapping.
    struct TapTarget {
        Platform::SceneObject* clicked = nullptr;  // carries the IInteractive
        Platform::SceneObject* blocker = nullptr;  // a blocking canvas hit, or the collider without IInteractive
        bool ignored = false;                      // outside the opened room, or play not running
    };
    TapTarget WhatWouldTap(Platform::Vec2 screen) const;

    // The press and release of a tap, as Update feeds them from the frame's input.
    void Press(Platform::Vec2 screen);
    void Release(Platform::Vec2 screen);

    void Update() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    void Miss(Platform::Vec2 screen);
    static IInteractive* InteractiveOf(Platform::Collider2D* collider);
    int trackedPointer = -1;
};

}  // namespace Quillmere

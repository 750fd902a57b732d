#pragma once
// An animated on/off switch: a knob (Handler) that slides between the mirror of its design place
// and its design place while the background and knob colours blend. A click on its own button
// toggles it. With Saveable its state is remembered in the device preference store under ID
// (1 on, -1 off), written at once.
//
// Hooks, in the engine's order:
//   Awake  wires its button, remembers the knob's place, and takes the remembered state (or
//          StateOnStart), raising its events
// The switching animation runs on scaled frame time; an exception escaping a listener is logged.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace Platform {
class Button;
class Image;
}  // namespace Platform

namespace VeskPack::UI {

class Switcher : public Platform::Component {
public:
    QM_TYPE(Switcher)

    bool StateOnStart = true;
    bool Reverse = false;
    float SwitchSpeed = 5;  // 1/seconds
    Platform::Ref<Platform::SceneObject> Handler;  // the knob (a rectangle)
    Platform::Color BackgroundColorOn{0, 1, 0, 1};
    Platform::Color BackgroundColorOff{1, 1, 1, 1};
    Platform::Color HandlerColorOn{1, 1, 1, 1};
    Platform::Color HandlerColorOff{0, 0, 0, 1};
    bool Saveable = false;
    std::string ID;
    Platform::Event<> OnEvent;
    Platform::Event<> OffEvent;
    Platform::Event<bool> SwitchEvent;
    bool CurrentState = false;
    bool DebugMode = false;

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;

    void Switch();  // the opposite of CurrentState
    void Switch(bool state);
    void SwitchOn(float speedMult);   // raises OnEvent, SwitchEvent(true), then switches
    void SwitchOff(float speedMult);  // raises OffEvent, SwitchEvent(false), then switches
    void SwitchWithoutNotification();
    void SwitchWithoutNotification(bool state);
    // A negative speed multiplier shows the end at once.
    void SwitchOnWithoutNotification(float speedMult);
    void SwitchOffWithoutNotification(float speedMult);
    virtual void SetSave(bool state);
    // Tooling: forget the remembered state, or take a new random ID.
    void ResetSave();
    void SetRandomID();
    // Shows a point of the travel: 0 off, 1 on (clamped).
    void SetVisualValue(float value);

    Platform::Vec2 HandlerPos() const { return handlerPos; }

private:
    Platform::Image* BackgroundImage();
    Platform::Image* CircleImage();
    Platform::Routine Animate(bool on, float speedMult);

    Platform::Ref<Platform::Image> _image;
    Platform::Ref<Platform::Image> _circleImage;
    Platform::Ref<Platform::Button> _button;
    Platform::RoutineHandle switchCor;
    Platform::Vec2 handlerPos;
    Platform::Subscription click;
};

}  // namespace VeskPack::UI

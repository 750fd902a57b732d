#pragma once
// Plays its field when the button on the same object is clicked, or whenever the toggle on the
// same object changes value (a random clip at volume 1).
//
// Hooks, in the engine's order:
//   Start  binds to the object's button and toggle
#include "game/audio/AudioField.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace VeskPack::Audio {

class AudioButton : public Platform::Component {
public:
    QM_TYPE(AudioButton)
    AudioField Audio;

    void Describe(Platform::FieldVisitor& f) override;
    void Start() override;

private:
    Platform::SubscriptionBag controls;
};

}  // namespace VeskPack::Audio

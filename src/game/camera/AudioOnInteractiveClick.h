#pragma once
// The click sound of a tapped object, chosen by its kind: a multi-spawner, a logic-task
// spawner, a once-spawner, a hidden object (in that order of tests); anything else is silent.
// One per scene; it listens to the event hub's InteractiveDown from its first frame.
#include "game/audio/AudioField.h"
#include "game/core/SimpleSingleton.h"
#include "platform/engine/Event.h"

namespace Quillmere {

class IInteractive;

class AudioOnInteractiveClick : public VeskPack::SimpleSingleton<AudioOnInteractiveClick> {
public:
    QM_TYPE(AudioOnInteractiveClick)

    VeskPack::Audio::AudioField On_ak_Click;         // multi-spawner
    VeskPack::Audio::AudioField On_aa_Click;         // once-spawner
    VeskPack::Audio::AudioField On_item_Click;       // hidden object
    VeskPack::Audio::AudioField On_LogicTask_Click;  // logic-task spawner

    // The sound for this object, or null for none.
    VeskPack::Audio::AudioField* SoundFor(IInteractive* clicked);
    void OnInteractiveDown(IInteractive* clicked);

    void Start() override;
    void OnDestroy() override { interactiveDown.Reset(); }
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Subscription interactiveDown;
};

}  // namespace Quillmere

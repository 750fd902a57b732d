/*
 * Plays its sound when a button on the same object is clicked or a toggle changes, by subscribing
 * in Start to whichever of the two components exists.
 */
#include "game/audio/AudioButton.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace VeskPack::Audio {
QM_REGISTER_COMPONENT(AudioButton);

void AudioButton::Describe(Platform::FieldVisitor& f) { f("Audio", Audio); }

void AudioButton::Start() {
    if (auto* button = GetComponent<Platform::Button>()) controls += button->onClick.Add([this] { Audio.Play(1); });
    // The new value is ignored, so switching on and off sound alike.
    if (auto* toggle = GetComponent<Platform::Toggle>()) controls += toggle->onValueChanged.Add([this](bool) { Audio.Play(1); });
}

}  // namespace VeskPack::Audio

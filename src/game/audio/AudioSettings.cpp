/*
 * Keeps a mute control, a volume slider and one sound category in step. User input goes through
 * SetMute and SetVolume to the category, whose events return through ShowMute and ShowVolume;
 * these write without notifying, so the round trip ends there.
 */
#include "game/audio/AudioSettings.h"

#include "game/ui/Switcher.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace VeskPack::Audio {
QM_REGISTER_COMPONENT(AudioSettings);

void AudioSettings::Describe(Platform::FieldVisitor& f) {
    f("Type", Type);
    f("MuteToggle", MuteToggle);
    f("MuteSwitcher", MuteSwitcher);
    f("VolumeSlider", VolumeSlider);
}

void AudioSettings::Start() {
    category = &AudioManager::GetAudioType(Type);
    if (auto* switcher = MuteSwitcher.Get()) {
        bindings += switcher->SwitchEvent.Add([this](bool s) { SetMute(s); });
    }
    if (auto* toggle = MuteToggle.Get()) {
        bindings += toggle->onValueChanged.Add([this](bool s) { SetMute(s); });
    }
    // One subscription serves both controls, so flipping the toggle also moves the switcher.
    if (MuteSwitcher || MuteToggle) {
        bindings += category->ChangeMuteEvent.Add([this](bool s) { ShowMute(s); });
        ShowMute(category->Muted());
    }
    if (auto* slider = VolumeSlider.Get()) {
        bindings += slider->onValueChanged.Add([this](float v) { SetVolume(v); });
        bindings += category->ChangeVolumeEvent.Add([this](float v) { ShowVolume(v); });
        ShowVolume(category->Volume());
    }
}

void AudioSettings::ShowMute(bool state) {
    if (auto* switcher = MuteSwitcher.Get()) switcher->SwitchWithoutNotification(state);
    if (auto* toggle = MuteToggle.Get()) toggle->SetIsOnWithoutNotify(state);
}

void AudioSettings::ShowVolume(float volume) {
    if (auto* slider = VolumeSlider.Get()) slider->SetValueWithoutNotify(volume);
}

void AudioSettings::SetMute(bool state) {
    // Covers a call made before Start has bound the category.
    if (!category) category = &AudioManager::GetAudioType(Type);
    category->SetMute(state);
    ShowMute(state);
}

void AudioSettings::SetVolume(float volume) {
    if (!category) category = &AudioManager::GetAudioType(Type);
    category->SetVolume(volume);
    // Reads the volume back because the category may change or refuse it: 1.5 is shown as 1, and
    // NaN puts the slider back to the old value.
    ShowVolume(category->Volume());
}

}  // namespace VeskPack::Audio

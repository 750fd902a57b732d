#pragma once
// Binds a mute toggle or switcher and a volume slider to one sound category: the controls set
// the category, and the category's change events move the controls (without notifying them).
// A toggle or switcher that is on means muted.
//
// Hooks, in the engine's order:
//   Start  binds to the category and the controls and shows the current values
#include "game/audio/AudioManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Platform {
class Slider;
class Toggle;
}  // namespace Platform
namespace VeskPack::UI {
class Switcher;
}

namespace VeskPack::Audio {

class AudioSettings : public Platform::Component {
public:
    QM_TYPE(AudioSettings)
    AudioManager::AudioTypes Type = AudioManager::AudioTypes::Audio;
    Platform::Ref<Platform::Toggle> MuteToggle;
    Platform::Ref<VeskPack::UI::Switcher> MuteSwitcher;
    Platform::Ref<Platform::Slider> VolumeSlider;

    void Describe(Platform::FieldVisitor& f) override;
    void Start() override;

    void SetMute(bool state);
    void SetVolume(float volume);
    AudioManager::AudioByType* audioByType() const { return category; }

private:
    void ShowMute(bool state);
    void ShowVolume(float volume);

    AudioManager::AudioByType* category = nullptr;
    Platform::SubscriptionBag bindings;
};

}  // namespace VeskPack::Audio

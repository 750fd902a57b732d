#pragma once
// The description of one sound that components hold and play: candidate clips (or the name of a
// shared clip group), a category, a local volume, and optionally a source of its own.
//
// Without a source of its own a field plays one-shots on the audio manager's shared source, at
// category volume x LocalVolume x volume, and nothing while its category is muted. With one
// (Advanced.LocalAudioSource, or made under the owner when CustomAudioSource is set) it plays there
// at the same volume times 0 when muted, and that source follows category changes at once.
//
// Copying a field copies what the designer set; the copy binds to its category again when first
// played, so fields can live in lists and be handed around by value.
#include <memory>
#include <string>
#include <vector>

#include "game/audio/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace VeskPack::Audio {

class AudioField {
public:
    using AudioTypes = AudioManager::AudioTypes;
    enum class FindAudioMethods { Clips = 0, Name = 1 };
    struct AdvancedSettings {
        bool CustomAudioSource = false;
        Platform::Ref<Platform::AudioSource> LocalAudioSource;
        bool OneShot = true;
        void Describe(Platform::FieldVisitor& f);
    };

    AudioTypes Type = AudioTypes::Audio;
    float LocalVolume = 1;
    FindAudioMethods FindAudioMethod = FindAudioMethods::Clips;
    std::string GroupID;
    std::vector<std::shared_ptr<Platform::AudioClip>> Clip;
    AdvancedSettings Advanced;

    AudioField() = default;
    AudioField(AudioTypes type, float localVolume) : Type(type), LocalVolume(localVolume) {}
    AudioField(const AudioField& other);
    AudioField& operator=(const AudioField& other);
    virtual ~AudioField() = default;

    void Describe(Platform::FieldVisitor& f);

    // Binds the field to its category (once) and makes its own source when one is asked for.
    void Initialize(Platform::Component* owner);
    // With Name: a random clip of the group. With Clips: the index-th non-empty clip, a random one
    // for index < 0; an index past the clips gives nothing and a warning.
    std::shared_ptr<Platform::AudioClip> GetClip(int index);
    void Play(float volume = 1);                    // a random clip
    void Play(int index, float volume);             // the index-th clip
    void Play(const std::string& audioGroupID);     // a random clip of that group, volume 1
    void Play(const std::string& audioGroupID, float volume);
    void Play(const std::shared_ptr<Platform::AudioClip>& clip, float volume = 1);
    void SetLocalVolume(float volume);
    // A looping, fully spatial source under the owner's "Audio Folder" child; null without an owner.
    Platform::AudioSource* NewAudioSource(const std::string& name, const std::shared_ptr<Platform::AudioClip>& clip);

    AudioManager::AudioByType* audioByType() const { return category; }
    bool IsInited() const { return isInited; }
    float GlobalVolume() const { return globalVolume; }
    bool IsMuted() const { return isMuted; }

protected:
    // Keep a dedicated source at the category's new mute or volume.
    virtual void OnMuteChange(bool state);
    virtual void OnGlobalVolumeChange(float volume);

private:
    AudioManager::AudioByType* category = nullptr;
    float globalVolume = 1;
    bool isMuted = false;
    Platform::Ref<Platform::Component> owner;
    bool isInited = false;
    Platform::Subscription muteChanged;
    Platform::Subscription volumeChanged;
};

}  // namespace VeskPack::Audio

QM_ENUM_NAMES(VeskPack::Audio::AudioField::FindAudioMethods, {VeskPack::Audio::AudioField::FindAudioMethods::Clips, "Clips"},
              {VeskPack::Audio::AudioField::FindAudioMethods::Name, "Name"});

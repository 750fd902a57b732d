#pragma once
// The sound categories and the shared one-shot source. Each category (music, sounds, UI, ...) has
// a volume (0..1) and a mute switch kept in the device preference store under
// "AudioVolume_<Category>" (float, missing = 1) and "AudioMute_<Category>" (int, muted exactly
// when 1), and announces changes so that sources already playing follow at once. Sounds without
// a source of their own play as one-shots on the manager's source.
//
// The category states are shared by the whole program and made on first use; they are read
// again from the store when a new engine starts (tests run one engine after another).
//
// Scripts hear through the "audio" dump section, kept while the manager lives: the categories
// made so far ({"volume", "muted"} by name) and the last sounds that fields played
// ({"clip", "volume", "muted", "frame"}, oldest first; a muted one made no sound).
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GeneralSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Event.h"
#include "platform/services/StateDump.h"

namespace VeskPack::Audio {

class AudioManager : public VeskPack::GeneralSingleton<AudioManager> {
public:
    QM_TYPE(AudioManager)
    enum class AudioTypes { Music = 0, Audio = 1, UI = 2, Environment = 3, Shoot = 4, Some1 = 5, Some2 = 6, Some3 = 7, Some4 = 8 };

    // A named set of clips that fields can pick from at random.
    struct AudioGroup {
        std::string ID;
        std::vector<std::shared_ptr<Platform::AudioClip>> Clips;
        void Describe(Platform::FieldVisitor& f);
    };

    // The volume and mute of one category.
    class AudioByType {
    public:
        explicit AudioByType(AudioTypes type);
        AudioTypes Type;
        float Volume() const { return volume; }
        bool Muted() const { return muted; }
        // Clamped to 0..1, stored, announced; a value that is not a number is refused with a warning.
        void SetVolume(float value);
        void SetMute(bool state);
        Platform::Event<bool> ChangeMuteEvent;
        Platform::Event<float> ChangeVolumeEvent;
        std::string VolumeKey() const;
        std::string MuteKey() const;

    private:
        float volume = 1;
        bool muted = false;
    };

    std::vector<AudioGroup> AudioGroups;

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;

    static AudioByType& GetAudioType(AudioTypes type);
    static void SetVolume(AudioTypes type, float volume) { GetAudioType(type).SetVolume(volume); }
    static float GetVolume(AudioTypes type) { return GetAudioType(type).Volume(); }
    static void SetMute(AudioTypes type, bool state) { GetAudioType(type).SetMute(state); }
    static bool GetMute(AudioTypes type) { return GetAudioType(type).Muted(); }
    static const char* TypeName(AudioTypes type);

    void PlayOneShot(const std::shared_ptr<Platform::AudioClip>& clip, float volume);
    void PlayOneShot(const std::string& audioClipGroupID, float volume);
    // The first group with this ID, or null (logged).
    const AudioGroup* GetAudioGroup(const std::string& id) const;
    // A random clip of the group; null for a missing group (logged) or an empty one.
    std::shared_ptr<Platform::AudioClip> GetClipFromGroup(const std::string& id) const;
    // The shared one-shot source (made on the manager's object when it has none).
    Platform::AudioSource* Source();

    // What a field played (or would have, when its category is muted), for the dump.
    struct Played {
        std::string clip;
        float volume = 0;
        bool muted = false;
        long long frame = 0;
    };
    static constexpr size_t RecentPlays = 16;
    static void NotePlayed(const std::string& clip, float volume, bool muted);
    static std::vector<Played> Recent();
    static Platform::StateDump::Value DumpSection();

private:
    Platform::Ref<Platform::AudioSource> _audioSource;
    std::optional<Platform::StateDumpSection> dump;
};

}  // namespace VeskPack::Audio

QM_ENUM_NAMES(VeskPack::Audio::AudioManager::AudioTypes, {VeskPack::Audio::AudioManager::AudioTypes::Music, "Music"},
              {VeskPack::Audio::AudioManager::AudioTypes::Audio, "Audio"}, {VeskPack::Audio::AudioManager::AudioTypes::UI, "UI"},
              {VeskPack::Audio::AudioManager::AudioTypes::Environment, "Environment"},
              {VeskPack::Audio::AudioManager::AudioTypes::Shoot, "Shoot"},
              {VeskPack::Audio::AudioManager::AudioTypes::Some1, "Some1"},
              {VeskPack::Audio::AudioManager::AudioTypes::Some2, "Some2"},
              {VeskPack::Audio::AudioManager::AudioTypes::Some3, "Some3"},
              {VeskPack::Audio::AudioManager::AudioTypes::Some4, "Some4"});

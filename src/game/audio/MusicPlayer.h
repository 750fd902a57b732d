#pragma once
// Background music for the whole run: whenever no clip is playing on its source it waits
// DelayBetweenClips seconds and plays a random clip of the current field (the last one started,
// else Field). The music plays as its source's own clip, so category volume and mute changes
// reach it while it plays.
//
// Hooks, in the engine's order:
//   Start   takes its source (made when missing) and binds Field to it
//   Update  starts the next clip when the source is silent and no play routine runs
#include <optional>

#include "game/audio/AudioField.h"
#include "game/core/GeneralSingleton.h"
#include "platform/engine/Routine.h"

namespace VeskPack::Audio {

class MusicPlayer : public VeskPack::GeneralSingleton<MusicPlayer> {
public:
    QM_TYPE(MusicPlayer)
    AudioField Field{AudioManager::AudioTypes::Music, 1};
    float DelayBetweenClips = 2;  // seconds

    void Describe(Platform::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    void Play(float delay) { Play(Field, delay); }
    // Stops what plays, waits delay seconds, then plays a random clip of the field on this
    // player's source. The field is taken by value.
    void Play(const AudioField& field, float delay);

    Platform::AudioSource* Source() const { return _audioSource.Get(); }
    const AudioField* NowAudioField() const { return nowAudioField ? &*nowAudioField : nullptr; }
    bool IsPlayRoutineRunning() const { return playRoutine.IsRunning(); }

private:
    Platform::Routine PlayRoutine(AudioField field, float delay);
    Platform::AudioSource* EnsureSource();

    Platform::Ref<Platform::AudioSource> _audioSource;
    Platform::RoutineHandle playRoutine;
    std::optional<AudioField> nowAudioField;
};

}  // namespace VeskPack::Audio

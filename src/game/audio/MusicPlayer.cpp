/*
 * Keeps music going by polling: Update starts PlayRoutine when the source falls silent, and the
 * routine leaves its field in nowAudioField for the next round to draw from.
 */
#include "game/audio/MusicPlayer.h"

#include "platform/assets/TypeRegistry.h"

namespace VeskPack::Audio {
QM_REGISTER_COMPONENT(MusicPlayer);

void MusicPlayer::Describe(Platform::FieldVisitor& f) {
    f("Field", Field);
    f("DelayBetweenClips", DelayBetweenClips);
}

Platform::AudioSource* MusicPlayer::EnsureSource() {
    if (!_audioSource) _audioSource = GetComponent<Platform::AudioSource>();
    if (!_audioSource) {
        auto* source = Object().AddComponent<Platform::AudioSource>();
        source->playOnAwake = false;
        _audioSource = source;
    }
    return _audioSource.Get();
}

void MusicPlayer::Start() {
    Platform::AudioSource* source = EnsureSource();
    Field.Initialize(this);
    Field.Advanced.LocalAudioSource = source;
    Field.Advanced.OneShot = false;
}

void MusicPlayer::Update() {
    Platform::AudioSource* source = EnsureSource();
    // During the routine's delay the source is silent too; without the first test every frame
    // would restart the wait.
    if (playRoutine.IsRunning() || source->IsPlaying()) return;
    Play(nowAudioField ? *nowAudioField : Field, DelayBetweenClips);
}

void MusicPlayer::Play(const AudioField& field, float delay) {
    StopRoutine(playRoutine);
    playRoutine = StartRoutine(PlayRoutine(field, delay), "MusicPlayer.Play");
}

// The field is a copy because Update passes *nowAudioField, the very object that emplace replaces
// further down.
Platform::Routine MusicPlayer::PlayRoutine(AudioField field, float delay) {
    Platform::AudioSource* source = EnsureSource();
    if (source->IsPlaying()) source->Stop();
    co_await Platform::WaitSeconds(delay);
    nowAudioField.emplace(field);
    AudioField& now = *nowAudioField;
    // Set before Initialize, which would otherwise make a separate source when CustomAudioSource
    // is on.
    now.Advanced.LocalAudioSource = EnsureSource();
    // The clip is the source's own, not a one-shot: mute and volume reach music that plays.
    now.Advanced.OneShot = false;
    now.Initialize(this);
    now.Play(now.GetClip(-1), 1);
}

}  // namespace VeskPack::Audio

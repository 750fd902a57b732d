/*
 * Plays one main clip through the audio backend, with one-shots tracked beside it. The play
 * position is kept here as seconds banked before the last resume plus engine time since then.
 * Play, Pause, UnPause and Stop change the state and the backend voice together, and a voice of 0
 * means there is none. Disabling or destroying the component stops both kinds of sound.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/Audio.h"

namespace Platform {

QM_REGISTER_COMPONENT(AudioSource);

namespace {
float Volume01(float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }
}  // namespace

void AudioSource::Describe(FieldVisitor& f) {
    f("clip", clip);
    f("volume", volume);
    f("mute", mute);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("pitch", pitch);
    f("spatialBlend", spatialBlend);
    f("minDistance", minDistance);
    f("maxDistance", maxDistance);
    // Values from data skip SetVolume, so the range is enforced here; writing leaves the field
    // alone.
    if (f.IsReading()) volume = Volume01(volume);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    if (c == clip) return;
    if (state != State::Stopped) {
        Audio::Backend().Stop(voice);
        voice = 0;
        state = State::Stopped;
    }
    clip = std::move(c);
}

void AudioSource::SetVolume(float v) {
    volume = Volume01(v);
    // The id stays set after a clip runs out, so the backend may get a finished voice here.
    if (voice) Audio::Backend().SetVolume(voice, EffectiveVolume());
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (voice) Audio::Backend().SetVolume(voice, EffectiveVolume());
}

void AudioSource::Play() {
    auto& backend = Audio::Backend();
    if (voice) backend.Stop(voice);
    voice = 0;
    state = State::Stopped;
    if (!clip || clip->Missing("Sound clip", clip->name)) return;  // none, or its pack was unloaded
    voice = backend.Play(*clip, EffectiveVolume(), loop);
    voiceLoops = loop;
    // Set even when the backend gave no voice, so a clip of known length still runs its time.
    state = State::Playing;
    elapsedBefore = 0;
    resumedAt = Audio::Now();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    auto& backend = Audio::Backend();
    // Finished one-shots are forgotten before a new one is added, which keeps the list from
    // growing over a long run.
    std::erase_if(oneShots, [&](AudioVoice v) { return !backend.IsPlaying(v); });
    float v = mute ? 0.0f : volume * Volume01(volumeScale);
    if (AudioVoice id = backend.PlayOneShot(*oneShot, v)) oneShots.push_back(id);
}

void AudioSource::Stop() {
    auto& backend = Audio::Backend();
    if (voice) backend.Stop(voice);
    for (AudioVoice v : oneShots) backend.Stop(v);
    oneShots.clear();
    voice = 0;
    state = State::Stopped;
    elapsedBefore = 0;
}

void AudioSource::Pause() {
    if (state != State::Playing) return;
    // Bank the time before the state changes, because Elapsed adds the running stretch only while
    // Playing.
    elapsedBefore = Elapsed();
    state = State::Paused;
    if (voice) Audio::Backend().Pause(voice);
}

void AudioSource::UnPause() {
    if (state != State::Paused) return;
    state = State::Playing;
    resumedAt = Audio::Now();
    if (voice) Audio::Backend().Resume(voice);
}

double AudioSource::Elapsed() const {
    if (state == State::Stopped) return 0;
    return elapsedBefore + (state == State::Playing ? Audio::Now() - resumedAt : 0.0);
}

bool AudioSource::IsPlaying() const {
    if (state != State::Playing || !clip) return false;
    if (voiceLoops) return true;
    if (clip->length > 0) return Elapsed() < clip->length;
    return voice && Audio::Backend().IsPlaying(voice);
}

float AudioSource::Time() const {
    if (state == State::Stopped || !clip) return 0;
    double t = Elapsed();
    double length = clip->length;
    if (length <= 0) return static_cast<float>(t);
    // With a 3 second loop, 7.5 seconds played gives a position of 1.5.
    if (voiceLoops) return static_cast<float>(std::fmod(t, length));
    return static_cast<float>(std::min(t, length));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Platform

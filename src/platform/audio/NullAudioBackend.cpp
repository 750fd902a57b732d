/*
 * Simulates voices by timekeeping alone. Both kinds of play go through Start, which adds an entry
 * to the history and a live voice under the same id. Whether a voice has ended is worked out from
 * engine time when asked, so no update call is needed.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"

namespace Platform {

AudioVoice NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    return Start(clip, volume, loop, false);
}

AudioVoice NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    return Start(clip, volume, false, true);
}

AudioVoice NullAudioBackend::Start(const AudioClip& clip, float volume, bool loop, bool oneShot) {
    AudioVoice id = Audio::NextVoiceId();
    double now = Audio::Now();
    // The history is separate from the live voices, so stopping or dropping a voice leaves its
    // entry in place.
    history.push_back({clip.name, volume, loop, oneShot, now, id});
    Voice v;
    v.length = clip.length;
    v.volume = volume;
    v.loop = loop;
    v.resumedAt = now;
    voices[id] = v;
    // Finished voices are dropped now and then so a long headless run does not pile them up.
    if (voices.size() > 256) std::erase_if(voices, [this](const auto& e) { return Ended(e.second); });
    return id;
}

bool NullAudioBackend::Ended(const Voice& v) const {
    if (v.loop) return false;
    double played = v.elapsedBefore + (v.paused ? 0.0 : Audio::Now() - v.resumedAt);
    // A length of 0 is reached at once, as 0 >= 0; loops have already returned above.
    return played >= v.length;
}

void NullAudioBackend::Stop(AudioVoice voice) { voices.erase(voice); }

void NullAudioBackend::Pause(AudioVoice voice) {
    auto it = voices.find(voice);
    if (it == voices.end() || it->second.paused) return;
    // Started at 10 and paused at 12, a voice banks 2 seconds; Resume then counts from its own
    // moment, so the pause adds nothing.
    it->second.elapsedBefore += Audio::Now() - it->second.resumedAt;
    it->second.paused = true;
}

void NullAudioBackend::Resume(AudioVoice voice) {
    auto it = voices.find(voice);
    if (it == voices.end() || !it->second.paused) return;
    it->second.paused = false;
    it->second.resumedAt = Audio::Now();
}

void NullAudioBackend::SetVolume(AudioVoice voice, float volume) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsPlaying(AudioVoice voice) const {
    auto it = voices.find(voice);
    // Stopped, dropped and unknown ids are all absent from the map and count as not playing.
    return it != voices.end() && !it->second.paused && !Ended(it->second);
}

void NullAudioBackend::StopAll() { voices.clear(); }

size_t NullAudioBackend::Count(const std::string& clipName) const {
    // Counts starts, not voices still sounding.
    return static_cast<size_t>(std::count_if(history.begin(), history.end(),
                                             [&](const Played& p) { return p.clip == clipName; }));
}

float NullAudioBackend::VoiceVolume(AudioVoice voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? -1.0f : it->second.volume;
}

size_t NullAudioBackend::PlayingCount() const {
    return static_cast<size_t>(std::count_if(voices.begin(), voices.end(), [this](const auto& e) {
        return !e.second.paused && !Ended(e.second);
    }));
}

}  // namespace Platform

#pragma once
// A mixer without a device: it makes no sound but keeps a record of every sound started, so
// tests can check what played, how loud and when. Voices end after their clip's length in
// engine (unscaled) time; a clip of unknown length ends at once.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Platform {

class NullAudioBackend : public AudioBackend {
public:
    struct Played {
        std::string clip;   // clip name
        float volume = 1;   // volume at the start, before the master volume
        bool loop = false;
        bool oneShot = false;
        double time = 0;    // engine unscaled time at the start
        AudioVoice voice = 0;
    };

    std::string Name() const override { return "null"; }
    AudioVoice Play(const AudioClip& clip, float volume, bool loop) override;
    AudioVoice PlayOneShot(const AudioClip& clip, float volume) override;
    void Stop(AudioVoice voice) override;
    void Pause(AudioVoice voice) override;
    void Resume(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    bool IsPlaying(AudioVoice voice) const override;
    void StopAll() override;
    void SetMasterVolume(float volume) override { masterVolume = volume; }

    // The record, oldest first.
    const std::vector<Played>& History() const { return history; }
    size_t Count(const std::string& clipName) const;
    const Played* Last() const { return history.empty() ? nullptr : &history.back(); }
    void ClearHistory() { history.clear(); }
    // The current volume of a voice (after SetVolume), or -1 when it is unknown.
    float VoiceVolume(AudioVoice voice) const;
    float MasterVolume() const { return masterVolume; }
    size_t PlayingCount() const;

private:
    struct Voice {
        float length = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        double elapsedBefore = 0;  // played time before the last resume
        double resumedAt = 0;
    };
    AudioVoice Start(const AudioClip& clip, float volume, bool loop, bool oneShot);
    bool Ended(const Voice& v) const;

    std::vector<Played> history;
    std::map<AudioVoice, Voice> voices;
    float masterVolume = 1;
};

}  // namespace Platform

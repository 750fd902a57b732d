#pragma once
// The desktop mixer on SDL2_mixer. Clips are decoded on first use and kept; each voice is
// one mixer channel, and a channel reused by a later sound no longer answers to the old id.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Platform {

// Opens the audio device; without one (CI, a virtual display) it returns a null mixer and
// writes one log line, so the run goes on silently.
std::unique_ptr<AudioBackend> CreateDesktopAudio();

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the device; Opened() tells whether it worked.
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    bool Opened() const { return opened; }
    const std::string& OpenError() const { return openError; }

    std::string Name() const override { return "sdl"; }
    AudioVoice Play(const AudioClip& clip, float volume, bool loop) override;
    AudioVoice PlayOneShot(const AudioClip& clip, float volume) override { return Play(clip, volume, false); }
    void Stop(AudioVoice voice) override;
    void Pause(AudioVoice voice) override;
    void Resume(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    bool IsPlaying(AudioVoice voice) const override;
    void StopAll() override;
    void SetMasterVolume(float volume) override;

private:
    struct Channel {
        AudioVoice voice = 0;
        float volume = 1;
    };
    int ChannelOf(AudioVoice voice) const;  // -1 when the voice has ended or was replaced
    Mix_Chunk* Load(const AudioClip& clip);
    void ApplyVolume(int channel);

    bool opened = false;
    std::string openError;
    float master = 1;
    std::vector<Channel> channels;
    std::map<std::string, Mix_Chunk*> chunks;  // by file path; nullptr for files that failed
};

}  // namespace Platform

#pragma once
// The mixer that really makes sound: the desktop uses SDL2_mixer, tests and headless runs a
// null mixer that records what played. Each started sound is a voice with an id of its own;
// an id that has ended (or came from another mixer) is ignored, so a stale id never touches
// a sound that reused its channel.
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

struct AudioClip;

using AudioVoice = uint64_t;  // 0 means "no voice"

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The mixer of the service table until the application picks one: a null mixer.
    static std::shared_ptr<AudioBackend> CreateDefault();
    virtual std::string Name() const = 0;

    // Starts a clip at a volume of 0..1, looping or once; 0 when it could not be started.
    virtual AudioVoice Play(const AudioClip& clip, float volume, bool loop) = 0;
    // Starts a clip once, fire and forget; later volume changes of its source do not reach it.
    virtual AudioVoice PlayOneShot(const AudioClip& clip, float volume) = 0;
    virtual void Stop(AudioVoice voice) = 0;
    virtual void Pause(AudioVoice voice) = 0;
    virtual void Resume(AudioVoice voice) = 0;
    virtual void SetVolume(AudioVoice voice, float volume) = 0;
    virtual bool IsPlaying(AudioVoice voice) const = 0;
    virtual void StopAll() = 0;
    // The listener's volume, applied on top of every voice.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace Platform

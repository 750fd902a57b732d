#pragma once
// A component that plays sounds: one clip of its own (Play, Stop, Pause, looping) and any
// number of one-shots on top. Whether its clip is still playing follows the clip's length in
// engine time, so headless runs report the same as the desktop; a clip of unknown length asks
// the mixer. One-shots do not count as playing and keep the volume they started with.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace Platform {

class AudioSource : public Component {
public:
    QM_TYPE(AudioSource)

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<AudioClip> c);  // stops the current clip if it changes
    float Volume() const { return volume; }
    void SetVolume(float v);  // clamped to 0..1; reaches a playing clip at once
    bool Mute() const { return mute; }
    void SetMute(bool m);
    bool Loop() const { return loop; }
    void SetLoop(bool l) { loop = l; }  // takes effect at the next Play
    // Stored for data and for mixers that can change speed; the SDL mixer plays at pitch 1.
    float Pitch() const { return pitch; }
    void SetPitch(float p) { pitch = p; }

    bool playOnAwake = true;  // plays its clip whenever it becomes active and enabled
    // Spatial settings, kept as data (the game is 2D and mixes every sound flat).
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;

    void Play();  // (re)starts the clip from the beginning; nothing without a clip
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();  // stops the clip and the one-shots of this source
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const { return state == State::Paused; }
    // Seconds into the clip (wrapped when looping); 0 when stopped.
    float Time() const;

    void Describe(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    float EffectiveVolume() const { return mute ? 0.0f : volume; }
    double Elapsed() const;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    float pitch = 1;

    State state = State::Stopped;
    AudioVoice voice = 0;
    bool voiceLoops = false;   // the loop setting the clip was started with
    double elapsedBefore = 0;  // played seconds before the last (re)start or resume
    double resumedAt = 0;
    std::vector<AudioVoice> oneShots;
};

}  // namespace Platform

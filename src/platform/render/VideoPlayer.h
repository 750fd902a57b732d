#pragma once
// A model of video playback: a clip of known length, play/pause/stop, looping and the current
// time, and an event when the end of the clip is reached. It shows no pixels; screens that use
// it get the same timing as real playback. Time runs on unscaled frame time.
#include <string>

#include "platform/assets/DataAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Platform {

// A video clip as a data asset: {"type": "VideoClip", "name": "LowVisibilityHint", "length": 8.5}.
class VideoClip : public DataAsset {
public:
    QM_TYPE(VideoClip)
    double length = 0;  // seconds
    std::string file;   // the video file of the pack, for a backend that can play it
    void Describe(FieldVisitor& f) override;
};

class VideoPlayer : public Component {
public:
    QM_TYPE(VideoPlayer)

    VideoClip* clip = nullptr;
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1;
    double time = 0;  // seconds into the clip

    void Play();
    void Pause() { playing = false; }
    // Stops and rewinds to the start.
    void Stop();
    bool IsPlaying() const { return playing; }
    double Length() const { return clip ? clip->length : 0; }
    // Raised each time playback reaches the end of the clip (every loop when looping).
    Event<VideoPlayer*> loopPointReached;

    // Advances playback by dt seconds; the engine calls it every frame.
    void Advance(double dt);

    void OnEnable() override;
    void OnDisable() override { playing = false; }
    void Update() override;
    void Describe(FieldVisitor& f) override;

private:
    bool playing = false;
};

}  // namespace Platform

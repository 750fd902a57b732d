/*
 * Keeps a playback clock for a clip: Update feeds unscaled frame time to Advance, which moves time
 * on and, at the clip's end, either wraps it or stops there.
 */
#include "platform/render/VideoPlayer.h"

#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"

namespace Platform {

QM_REGISTER_COMPONENT(VideoPlayer);
QM_REGISTER_ASSET(VideoClip);

void VideoClip::Describe(FieldVisitor& f) {
    f.Required("length", length);
    f("file", file);
    if (f.IsReading() && length < 0) {
        f.Context().Error("length must not be negative");
        length = 0;
    }
}

void VideoPlayer::Play() {
    if (!clip) {
        Log::Warning("VideoPlayer on " + Object().Path() + " has no clip to play");
        return;
    }
    // A clip that ran out stays parked at its end, so it starts over; a paused one resumes where
    // it was.
    if (time >= clip->length) time = 0;
    playing = true;
}

void VideoPlayer::Stop() {
    playing = false;
    time = 0;
}

void VideoPlayer::Advance(double dt) {
    if (!playing || !clip || dt <= 0) return;
    time += dt * playbackSpeed;
    if (time < clip->length) return;
    if (isLooping && clip->length > 0) {
        // The overshoot is kept: a 2 second clip that reaches 2.5 goes on from 0.5.
        time = std::fmod(time, clip->length);
    } else {
        time = clip->length;
        playing = false;
    }
    // Raised last, so a Play or Stop made by a handler is not overwritten here.
    loopPointReached.Raise(this);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && clip) Play();
}

void VideoPlayer::Update() { Advance(Engine::Get().Time().unscaledDeltaTime); }

void VideoPlayer::Describe(FieldVisitor& f) {
    f("clip", clip);
    f("playOnAwake", playOnAwake);
    f("isLooping", isLooping);
    f("playbackSpeed", playbackSpeed);
}

}  // namespace Platform

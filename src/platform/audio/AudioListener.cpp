/*
 * Holds the master volume in a static of this file; SetVolume turns a non-finite value into
 * silence and passes the result to the backend.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"
#include <cmath>

#include "platform/engine/Math.h"

namespace Platform {

namespace {
float listenerVolume = 1;
}

float AudioListener::Volume() { return listenerVolume; }

void AudioListener::SetVolume(float volume) {
    listenerVolume = std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.0f;
    Audio::Backend().SetMasterVolume(listenerVolume);
}

}  // namespace Platform

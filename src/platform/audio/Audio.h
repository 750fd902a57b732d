#pragma once
// The mixer in use, kept in the service table. Until the application picks one
// (CreateDesktopAudio on the desktop) a null mixer is used, so sounds never fail for lack of a
// device.
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace Platform {

class NullAudioBackend;

class Audio {
public:
    static AudioBackend& Backend();
    // Replaces the mixer; sounds of the old one stop. nullptr goes back to a null mixer.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Installs a fresh null mixer and returns it (tests read its record).
    static NullAudioBackend& UseNullBackend();

    // Engine unscaled seconds: sound plays in real time, whatever the time scale.
    static double Now();
    // Voice ids are unique for the process, across mixers.
    static AudioVoice NextVoiceId();
};

}  // namespace Platform

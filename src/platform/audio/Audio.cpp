/*
 * Keeps the current mixer in the service table and gives every mixer created or installed here the
 * listener's volume. SetBackend silences the old mixer before replacing it, and UseNullBackend
 * goes through it too. Time and voice ids do not depend on the mixer.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"

namespace Platform {

std::shared_ptr<AudioBackend> AudioBackend::CreateDefault() {
    auto made = std::make_shared<NullAudioBackend>();
    made->SetMasterVolume(AudioListener::Volume());
    return made;
}

AudioBackend& Audio::Backend() { return Services::Get<AudioBackend>(); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (AudioBackend* old = Services::Find<AudioBackend>()) old->StopAll();
    if (backend) backend->SetMasterVolume(AudioListener::Volume());
    Services::Set<AudioBackend>(std::move(backend));
}

NullAudioBackend& Audio::UseNullBackend() {
    auto made = std::make_unique<NullAudioBackend>();
    // Taken before the move, which leaves made empty.
    NullAudioBackend& ref = *made;
    SetBackend(std::move(made));
    return ref;
}

double Audio::Now() {
    Engine* e = Engine::Current();
    return e ? e->Time().unscaledTime : 0.0;
}

AudioVoice Audio::NextVoiceId() {
    static AudioVoice next = 0;
    // Incrementing first makes the first id 1, so 0 stays free for "no voice".
    return ++next;
}

}  // namespace Platform

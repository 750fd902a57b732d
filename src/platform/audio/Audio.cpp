#include "platform/audio/Audio.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"

namespace Platform {

namespace {
std::unique_ptr<AudioBackend>& Holder() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

AudioBackend& Audio::Backend() {
    auto& b = Holder();
    if (!b) {
        b = std::make_unique<NullAudioBackend>();
        b->SetMasterVolume(AudioListener::Volume());
    }
    return *b;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    auto& b = Holder();
    if (b) b->StopAll();
    b = std::move(backend);
    if (b) b->SetMasterVolume(AudioListener::Volume());
}

NullAudioBackend& Audio::UseNullBackend() {
    auto made = std::make_unique<NullAudioBackend>();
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
    return ++next;
}

}  // namespace Platform

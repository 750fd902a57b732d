/*
 * Forwards OnEnable and Start to the field; the lone 1 given to Play is a volume, not a clip
 * index.
 */
#include "game/audio/AudioPlayer.h"

#include "platform/assets/TypeRegistry.h"

namespace VeskPack::Audio {
QM_REGISTER_COMPONENT(AudioPlayer);

void AudioPlayer::Describe(Platform::FieldVisitor& f) {
    f("PlayOnAwake", PlayOnAwake);
    f("Field", Field);
}

void AudioPlayer::OnEnable() {
    if (PlayOnAwake) Field.Play(1);
}

void AudioPlayer::Start() {
    Field.Initialize(this);
    if (PlayOnAwake) Field.Play(1);
}

}  // namespace VeskPack::Audio

#pragma once
// Plays its field when it appears: with PlayOnAwake, on its first frame and every time it is
// enabled (so a fresh player plays both when enabled and on its first frame).
//
// Hooks, in the engine's order:
//   OnEnable  plays with PlayOnAwake
//   Start     binds the field with this player as its owner, and plays with PlayOnAwake
#include "game/audio/AudioField.h"
#include "platform/engine/Component.h"

namespace VeskPack::Audio {

class AudioPlayer : public Platform::Component {
public:
    QM_TYPE(AudioPlayer)
    bool PlayOnAwake = false;
    AudioField Field;

    void Describe(Platform::FieldVisitor& f) override;
    void OnEnable() override;
    void Start() override;
};

}  // namespace VeskPack::Audio

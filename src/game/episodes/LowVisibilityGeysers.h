#pragma once
// Geysers of a low-visibility episode. A Geyser puffs a little smoke (SimpleParticles, with its
// sound) every 2 to 9 seconds (SimpleSmoke_DelayFire), the first puff only after the first
// random wait, and blows its big smoke (SmokeParticles, SmokeAudio) while the episode's smoke
// is on. LowVisibilityGeysers is the episode's smoke component that also drives its geysers.
//
// Document form:
//   {"type": "LowVisibilityGeysers", "SmokeAnimator": {"ref": 12}, "Geysers": [{"ref": 20}]}
//   {"type": "Geyser", "SimpleSmoke_DelayFire": [2, 9], "SimpleParticles": {"ref": 21},
//    "SimpleAudio": {"ref": 22}, "SmokeParticles": {"ref": 23}, "SmokeAudio": {"ref": 24}}
#include <vector>

#include "game/audio/AudioPlayer.h"
#include "game/episodes/EpisodeLowVisibility.h"
#include "platform/engine/Math.h"
#include "platform/render/ParticleSystem.h"

namespace Quillmere {

class Geyser : public Platform::Component {
public:
    QM_TYPE(Geyser)

    // A timer at or below this has never been set: the pass only schedules the first puff.
    static constexpr float NeverScheduled = -80;

    Platform::Vec2 SimpleSmoke_DelayFire{2, 9};  // least and most seconds between small puffs
    Platform::Ref<Platform::ParticleSystem> SimpleParticles;
    Platform::Ref<VeskPack::Audio::AudioPlayer> SimpleAudio;
    Platform::Ref<Platform::ParticleSystem> SmokeParticles;
    Platform::Ref<VeskPack::Audio::AudioPlayer> SmokeAudio;
    float timer = -100;
    bool activated = false;
    int puffs = 0;  // small puffs played so far

    void SetState(bool state);
    void Update() override;
    void Describe(Platform::FieldVisitor& f) override;
};

class LowVisibilityGeysers : public EpisodeLowVisibility {
public:
    QM_TYPE(LowVisibilityGeysers)
    std::vector<Platform::Ref<Geyser>> Geysers;

    void ChangeState(bool state) override;
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

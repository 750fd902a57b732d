#pragma once
// The effect a solved room puzzle plays: an optional shine over its picture and an optional
// burst of particles; Play() starts each one that is set.
//
// Document form: {"type": "LogicRoomEffectPlayer", "Shiny": {"ref": 40}, "Particles": {"ref": 45}}
#include "game/episodes/UIShiny.h"
#include "platform/engine/Component.h"
#include "platform/render/ParticleSystem.h"

namespace Quillmere {

class LogicRoomEffectPlayer : public Platform::Component {
public:
    QM_TYPE(LogicRoomEffectPlayer)

    Platform::Ref<UIShiny> Shiny;
    Platform::Ref<Platform::ParticleSystem> Particles;

    void Play();
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

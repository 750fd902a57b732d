/*
 * Runs two independent kinds of smoke per geyser. Small puffs come from a countdown in Update,
 * while the big smoke follows the on and off calls that the episode's smoke component passes to
 * its geysers after its own change.
 */
#include "game/episodes/LowVisibilityGeysers.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(Geyser);
QM_REGISTER_COMPONENT(LowVisibilityGeysers);

void Geyser::Update() {
    if (timer > 0) timer -= Platform::Time::DeltaTime();
    Platform::ParticleSystem* puff = SimpleParticles.Get();
    // Without particles the timer is not renewed, so nothing is scheduled or counted.
    if (timer > 0 || !puff) return;
    // The first pass after creation only schedules; its sound waits for the puff as well.
    bool play = timer > NeverScheduled;
    // The starting -100 is not above -80, so that pass only draws a wait; a wait that runs out at
    // -0.02 is above it and puffs.
    timer = Platform::Engine::Get().GetRandom().Range(SimpleSmoke_DelayFire.x, SimpleSmoke_DelayFire.y);
    if (!play) return;
    puff->Play();
    ++puffs;
    if (auto* audio = SimpleAudio.Get()) audio->Field.Play(1);
}

void Geyser::SetState(bool state) {
    activated = state;
    Platform::ParticleSystem* smoke = SmokeParticles.Get();
    auto* audio = SmokeAudio.Get();
    if (state) {
        if (smoke) smoke->Play();
        if (audio) {
            // The off branch deactivates the whole sound object, so it has to be active again
            // before Play.
            audio->Object().SetActive(true);
            audio->Field.Play(1);
        }
    } else {
        if (smoke) smoke->Stop();
        if (audio) audio->Object().SetActive(false);
    }
}

void Geyser::Describe(Platform::FieldVisitor& f) {
    f("SimpleSmoke_DelayFire", SimpleSmoke_DelayFire);
    f("SimpleParticles", SimpleParticles);
    f("SimpleAudio", SimpleAudio);
    f("SmokeParticles", SmokeParticles);
    f("SmokeAudio", SmokeAudio);
    f("timer", timer);
    f("activated", activated);
}

void LowVisibilityGeysers::ChangeState(bool state) {
    EpisodeLowVisibility::ChangeState(state);
    for (auto& ref : Geysers)
        if (Geyser* g = ref.Get()) g->SetState(state);
}

void LowVisibilityGeysers::Describe(Platform::FieldVisitor& f) {
    EpisodeLowVisibility::Describe(f);
    f("Geysers", Geysers);
}

}  // namespace Quillmere

#pragma once
// A small particle effect: particles are emitted at the object's position at a rate per second
// (and in bursts by Emit), fly at startSpeed in a random direction within spreadAngle around
// the object's up, fall under gravity and die after startLifetime seconds, fading out if asked.
// Particles live in world space and age on scaled game time; randomness comes from the engine's
// seeded source, so a run is the same every time.
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/WorldRenderer.h"

namespace Platform {

struct Particle {
    Vec3 position;
    Vec2 velocity;
    float remainingLifetime = 0;
    float startLifetime = 0;
    float size = 0;
    Color color;
};

class ParticleSystem : public WorldRenderer {
public:
    QM_TYPE(ParticleSystem)
    // Limits of the document fields.
    static constexpr int MaxParticleCount = 100'000;
    static constexpr float MaxSeconds = 1'000'000;
    static constexpr float MaxWorldValue = 100'000;

    bool playOnAwake = true;     // starts playing each time it is enabled
    bool loop = true;            // emits for ever; otherwise for duration seconds
    float duration = 5;
    float rateOverTime = 10;     // particles per second while playing
    float startLifetime = 1;     // seconds
    float startSpeed = 1;        // world units per second
    float startSize = 0.1f;      // world units
    Color startColor = Color::White();
    float gravityModifier = 0;   // times 9.81 world units per second squared, downwards
    float spreadAngle = 360;     // degrees around the object's up
    bool fadeOut = true;         // alpha follows the remaining lifetime
    int maxParticles = 1000;
    SpritePtr sprite;            // none: flat squares

    void Play();
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear() { particles.clear(); }
    // Emits count particles at once, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    float PlaybackTime() const { return elapsed; }

    // Advances the simulation; the engine calls it every frame with the scaled step.
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    Rect WorldBounds() const override;
    void Draw(DrawList& list, const Camera& camera) const override;
    void Describe(FieldVisitor& f) override;

private:
    std::vector<Particle> particles;
    bool playing = false;
    float elapsed = 0;
    float emitDebt = 0;  // fraction of a particle owed by the rate
};

}  // namespace Platform

/*
 * Emits, moves and draws short-lived particles. Update passes the frame time to Simulate, which
 * ages and moves the live particles, removes expired ones and, while playing, emits new ones
 * through Emit. Stopping ends only the automatic emission: particles already alive keep moving
 * until their lifetime runs out, unless Stop is told to clear them. Positions are kept in world
 * space, so moving the object affects only later particles.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace Platform {

QM_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Play() {
    // Calling Play while already playing changes nothing; only a fresh start resets the clock and
    // the owed particles.
    if (!playing) {
        elapsed = 0;
        emitDebt = 0;
    }
    playing = true;
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) particles.clear();
}

void ParticleSystem::Emit(int count) {
    Engine* engine = Engine::Current();
    if (!engine || count <= 0) return;
    Random& random = engine->GetRandom();
    Vec3 origin = GetTransform().Position();
    // Angles count from the x axis, so 90 makes an unrotated object emit straight up.
    float up = 90 + GetTransform().Rotation();
    float spread = Mathf::Clamp(spreadAngle, 0, 360);
    // Particles beyond the cap are dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        float angle = (up + random.Range(-spread / 2, spread / 2)) * Deg2Rad;
        Particle p;
        p.position = origin;
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * startSpeed;
        // The minimum keeps the fade in Draw from dividing by zero.
        p.remainingLifetime = p.startLifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec2 gravity{0, -9.81f * gravityModifier};
    for (auto& p : particles) {
        p.remainingLifetime -= dt;
        // Velocity changes first, so the position step already uses the new speed.
        p.velocity += gravity * dt;
        p.position += Vec3(p.velocity * dt, 0);
    }
    // Removing expired particles before emitting frees their places under the cap in the same
    // step.
    std::erase_if(particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!playing) return;
    elapsed += dt;
    // The step that reaches the duration emits nothing.
    if (!loop && elapsed >= duration) {
        playing = false;
        return;
    }
    // Owed particles never exceed what may live at once (and a NaN owes none).
    emitDebt += rateOverTime * dt;
    // The comparison is false for NaN, which therefore becomes 0 instead of reaching the integer
    // cast below.
    emitDebt = emitDebt > 0 ? std::min(emitDebt, static_cast<float>(std::max(maxParticles, 0))) : 0;
    int due = static_cast<int>(emitDebt);
    // The fraction carries over, so low rates still emit. At 10 per second and steps of 0.25
    // seconds, 2.5 are owed: 2 are emitted, then 3 in the next step.
    emitDebt -= static_cast<float>(due);
    Emit(due);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(static_cast<float>(Engine::Get().Time().deltaTime)); }

Rect ParticleSystem::WorldBounds() const {
    if (particles.empty()) return {};
    Vec2 lo = particles[0].position.XY(), hi = lo;
    float half = 0;
    for (auto& p : particles) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        half = std::max(half, p.size / 2);
    }
    // Padding by the largest half size covers every particle, though it may overshoot for smaller
    // ones.
    return Rect::MinMax(lo - Vec2{half, half}, hi + Vec2{half, half});
}

void ParticleSystem::Draw(DrawList& list, const Camera& camera) const {
    if (particles.empty()) return;
    Affine2D toScreen = camera.WorldToScreenMatrix();
    float k = camera.PixelsPerUnit();
    std::vector<Vertex> v;
    v.reserve(particles.size() * 6);
    float largest = 0;
    for (auto& p : particles) {
        Vec2 c = toScreen.Apply(p.position.XY());
        float h = p.size * k / 2;
        largest = std::max(largest, h * 2);
        Color col = p.color;
        // Opacity falls in proportion to the remaining life: with 0.5 of 2 seconds left, a quarter
        // remains.
        if (fadeOut) col.a *= Mathf::Clamp01(p.remainingLifetime / p.startLifetime);
        Vertex tl{{c.x - h, c.y - h}, {0, 0}, col}, tr{{c.x + h, c.y - h}, {1, 0}, col};
        Vertex br{{c.x + h, c.y + h}, {1, 1}, col}, bl{{c.x - h, c.y + h}, {0, 1}, col};
        v.insert(v.end(), {tl, tr, br, tl, br, bl});
    }
    // One command holds all the particles, so the size passed on is that of the largest.
    list.Triangles(sprite.get(), std::move(v), {largest, largest});
}

void ParticleSystem::Describe(FieldVisitor& f) {
    WorldRenderer::Describe(f);
    f("playOnAwake", playOnAwake);
    f("loop", loop);
    // Ranges keep a document from asking for absurd numbers of particles or sizes.
    f("duration", duration, 0.0f, MaxSeconds);
    f("rateOverTime", rateOverTime, 0.0f, static_cast<float>(MaxParticleCount));
    f("startLifetime", startLifetime, 0.0f, MaxSeconds);
    f("startSpeed", startSpeed, -MaxWorldValue, MaxWorldValue);
    f("startSize", startSize, 0.0f, MaxWorldValue);
    f("startColor", startColor);
    f("gravityModifier", gravityModifier, -MaxWorldValue, MaxWorldValue);
    f("spreadAngle", spreadAngle);
    f("fadeOut", fadeOut);
    f("maxParticles", maxParticles, 0, MaxParticleCount);
    f("sprite", sprite);
}

}  // namespace Platform

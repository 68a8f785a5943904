/*
 * Simulates particles on the CPU and decides when new ones appear. Each Update first ages and
 * moves the living ones, then walks the elapsed time through the emission cycle, firing bursts and
 * turning the rate into whole particles. Rate, bursts and Emit all create particles through Spawn,
 * which holds the cap. Play resets the cycle state that Update advances, while Stop only ends
 * emission. SizeAt and ColorAt derive a particle's look from its age on demand.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Describe.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {
void ParticleSystem::Describe(TypeInfo<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("speedVariation", &ParticleSystem::speedVariation);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("worldSpace", &ParticleSystem::worldSpace);
    t.Field("additive", &ParticleSystem::additive);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
    t.Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
    maxParticles = std::max(0, maxParticles);
    // Spawn never goes past maxParticles, so the vector grows again only if the cap is raised
    // after this.
    particles_.reserve(static_cast<std::size_t>(maxParticles));  // the only allocation
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { List(); }
void ParticleSystem::OnDisable() { Unlist(); }

void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
    // Update walks the bursts once per cycle with nextBurst_, which works only in time order.
    // Bursts changed while emitting are not sorted again until the next Play that starts a cycle.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
    const Transform* t = transform();
    // In object space the origin and rotation stay neutral, so particles are stored relative to
    // the object. In world space they keep their own course when it moves.
    const Vector3 origin = worldSpace ? t->position() : Vector3::zero;
    const Quaternion rotation = worldSpace ? t->rotation() : Quaternion::identity;
    // A point on the unit disc scaled by the tangent, with 1 forward, lies inside the cone: 45
    // degrees gives a spread of 1. The clamp stops short of 90, where the tangent has no bound.
    const float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count && particles_.size() < static_cast<std::size_t>(maxParticles); ++i) {
        const Vector2 disc = Random::insideUnitCircle();
        const Vector3 local = Vector3(disc.x * spread, disc.y * spread, 1).normalized();
        // With startSpeed 5, variation 0.4 and a random value of 0.5, the speed is 5 * (1 - 0.2) =
        // 4.
        const float speed = startSpeed * (1 - std::clamp(speedVariation, 0.0f, 1.0f) * Random::value());
        Particle p;
        const Vector3 offset = shapeRadius > 0 ? Random::insideUnitSphere() * shapeRadius : Vector3::zero;
        p.position = origin + rotation * offset;
        p.velocity = rotation * local * speed;
        // Kept above zero because SizeAt and ColorAt divide by it.
        p.lifetime = std::max(startLifetime, 1e-4f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    // Age and move the living; the dead leave by swapping with the last.
    const Vector3 gravity(0, -9.81f * gravityModifier * dt, 0);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            // The index stays put, as the particle just swapped in has not been aged yet. This
            // changes the order of the particles.
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission comes after ageing, so new particles end their first frame at age 0.
    if (!emitting_ || dt <= 0) return;
    const float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    while (remaining > 0 && emitting_) {
        // A step never crosses the end of a cycle. With a duration of 5, cycleTime_ at 4.9 and 0.3
        // s to cover, it takes 0.1, wraps, then takes 0.2 in the next cycle.
        const float step = std::min(remaining, cycle - cycleTime_);
        const float end = cycleTime_ + step;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < end + 1e-6f) Spawn(bursts[nextBurst_++].count);
        // Owed particles beyond the cap could never be spawned; capping the debt also keeps any rate from
        // overflowing the conversion to a count.
        emitDebt_ = std::clamp(emitDebt_ + emissionRate * step, 0.0f, static_cast<float>(maxParticles));
        // The fraction is carried over: at 10 per second and 0.016 s a frame the debt grows by
        // 0.16, so the seventh frame reaches 1.12, spawns one and keeps 0.12.
        const int whole = static_cast<int>(emitDebt_);
        if (whole > 0) {
            Spawn(whole);
            emitDebt_ -= static_cast<float>(whole);
        }
        cycleTime_ = end;
        remaining -= step;
        if (cycleTime_ >= cycle - 1e-6f) {
            if (!looping) {
                emitting_ = false;
                break;
            }
            cycleTime_ = 0;
            nextBurst_ = 0;
        }
    }
}

float ParticleSystem::SizeAt(const Particle& p) const {
    // Going from size 1 to 3, a particle aged 0.5 of 2 seconds has size 1 + 2 * 0.25 = 1.5.
    return startSize + (endSize - startSize) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    return Color::LerpUnclamped(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Listed.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleBurst.h"

namespace engine {

// Billboard particles: smoke, fire, explosions, muzzle flashes. Emits along its object's forward in
// a cone, at a rate per second and in bursts, over cycles of duration seconds (repeating when
// looping). Each particle lives startLifetime seconds; its size and colour go from start to end
// over its life. Simulated in Update on the scaled clock, so it works without a renderer too.
// Scene fields: "playOnAwake", "looping", "duration", "emissionRate", "bursts", "startLifetime",
// "startSpeed", "speedVariation", "startSize", "endSize", "startColor", "endColor",
// "gravityModifier", "shapeAngle", "shapeRadius", "maxParticles", "worldSpace", "additive".
class ParticleSystem final : public Behaviour, public Listed<ParticleSystem> {
public:
    struct Particle {
        Vector3 position;  // world space, or the object's space when not worldSpace
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
    };

    static void Describe(TypeInfo<ParticleSystem>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Operations
    void Play();   // starts a cycle; does nothing while already emitting
    void Stop();   // stops emitting; living particles play out
    void Clear();  // removes every living particle
    void Emit(int count);

    // Queries
    bool isEmitting() const { return emitting_; }
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;
    float emissionRate = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float startLifetime = 2;
    float startSpeed = 5;
    float speedVariation = 0;  // 0..1: speeds spread down to (1 - variation) × startSpeed
    float startSize = 1;
    float endSize = 1;
    Color startColor = Color::white;
    Color endColor = Color(1, 1, 1, 0);
    float gravityModifier = 0;  // times 9.81 m/s² downwards
    float shapeAngle = 25;      // cone half-angle in degrees
    float shapeRadius = 0;      // particles start within this radius of the object
    int maxParticles = 1000;
    bool worldSpace = true;
    bool additive = false;  // glows (fire, flashes) instead of covering (smoke)

private:
    void Spawn(int count);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    std::size_t nextBurst_ = 0;
};

}  // namespace engine

// Cost of one fixed step of a battle-sized physics world: aircraft boxes driven by set velocities,
// small fast projectiles with continuous detection, a heightfield and static buildings. Argument k
// scales every count (and the terrain's samples and area) by k; the second argument is 0 to give the
// projectiles discrete detection instead, which shows what continuous detection costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

using namespace engine;

namespace {

constexpr float kCell = 10.0f;  // metres between terrain samples

float GroundHeight(float x, float z) { return 60.0f + 40.0f * std::sin(x * 0.004f) * std::cos(z * 0.003f); }

// Flies circles at a steady speed, as the flight model sets velocity each step.
class CirclingAircraft : public Behaviour {
public:
    void FixedUpdate() override {
        angle += 0.01f;
        body->SetVelocity(Vector3(std::cos(angle + phase), 0.0f, std::sin(angle + phase)) * 120.0f);
    }
    Rigidbody* body = nullptr;
    float angle = 0;
    float phase = 0;
};

// A bullet that starts again from above when it hits something or leaves the arena.
class Projectile : public Behaviour {
public:
    void FixedUpdate() override {
        const Vector3 p = transform()->position();
        if (hit || p.y < 0 || std::fabs(p.x - centre) > centre || std::fabs(p.z - centre) > centre) Respawn();
    }
    void OnCollisionEnter(const Collision&) override {
        hit = true;
        ++hits;
    }
    void Respawn() {
        hit = false;
        const Vector3 start(Random::Range(0.0f, 2 * centre), Random::Range(150.0f, 300.0f),
                            Random::Range(0.0f, 2 * centre));
        transform()->SetPosition(start);
        const Vector3 direction =
            Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, -0.2f), Random::Range(-1.0f, 1.0f)).normalized();
        body->SetVelocity(direction * 800.0f);
    }
    Rigidbody* body = nullptr;
    float centre = 0;
    bool hit = false;
    static inline long hits = 0;
};

void PhysicsStep(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const bool continuous = state.range(1) != 0;
    Engine engine;
    PhysicsSystem physics(engine);
    Random::InitState(7);
    const int side = static_cast<int>(std::lround(512.0 * std::sqrt(static_cast<double>(k))));
    const float extent = kCell * static_cast<float>(side - 1);

    GameObject* ground = GameObject::Create("Terrain");
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->resolution = side;
    terrain->size = Vector3(extent, 1.0f, extent);
    terrain->heights.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            terrain->heights[static_cast<std::size_t>(z * side + x)] = GroundHeight(x * kCell, z * kCell);
        }
    }
    for (int i = 0; i < 2000 * k; ++i) {
        GameObject* building = GameObject::Create("Building");
        const float x = Random::Range(0.0f, extent);
        const float z = Random::Range(0.0f, extent);
        building->transform()->SetPosition(Vector3(x, GroundHeight(x, z) + 20.0f, z));
        building->AddComponent<BoxCollider>()->size = Vector3(20, 40, 20);
    }
    for (int i = 0; i < 200 * k; ++i) {
        GameObject* jet = GameObject::Create("Jet");
        jet->transform()->SetPosition(Vector3(Random::Range(500.0f, extent - 500.0f), Random::Range(200.0f, 400.0f),
                                              Random::Range(500.0f, extent - 500.0f)));
        jet->AddComponent<BoxCollider>()->size = Vector3(10, 3, 12);
        auto* body = jet->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->mass = 30;
        auto* pilot = jet->AddComponent<CirclingAircraft>();
        pilot->body = body;
        pilot->phase = Random::Range(0.0f, 6.28f);
    }
    for (int i = 0; i < 2000 * k; ++i) {
        GameObject* bullet = GameObject::Create("Bullet");
        bullet->AddComponent<SphereCollider>()->radius = 0.1f;
        auto* body = bullet->AddComponent<Rigidbody>();
        body->mass = 0.05f;
        body->collisionDetectionMode =
            continuous ? CollisionDetectionMode::ContinuousDynamic : CollisionDetectionMode::Discrete;
        auto* projectile = bullet->AddComponent<Projectile>();
        projectile->body = body;
        projectile->centre = extent * 0.5f;
        projectile->Respawn();
    }
    for (int i = 0; i < 60; ++i) engine.Frame(0.02f);  // starts, and a steady stream of hits
    Projectile::hits = 0;
    long steps = 0;
    for (auto _ : state) {
        engine.Frame(0.02f);  // one fixed step per frame
        ++steps;
    }
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["raystepped"] = static_cast<double>(physics.raySteppedCount());
    state.counters["hits/step"] = static_cast<double>(Projectile::hits) / static_cast<double>(steps ? steps : 1);
}
BENCHMARK(PhysicsStep)
    ->ArgNames({"k", "continuous"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({4, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

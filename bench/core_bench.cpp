// Costs of the engine core's hot paths: the frame loop, messages by name, tag lookups.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Describe.h"

using namespace engine;

namespace {

// Has an empty body, so a frame over many of them measures the engine's own work rather than the
// components'. The message benchmarks also add one as a component without a handler.
class EmptyUpdate : public Behaviour {
public:
    void Update() override {}
};

struct Hit {
    int Damage = 0;
    Ref<GameObject> Owner;
};

// Holds the method the messages ask for. Summing the damage gives the handler an effect, and the
// benchmarks read total after their loops so that the calls cannot be optimised away.
class Receiver : public Behaviour {
public:
    static void Describe(TypeInfo<Receiver>& t) { t.Method("ApplyDamage", &Receiver::ApplyDamage); }
    void ApplyDamage(const Hit& hit) { total += hit.Damage; }
    int total = 0;
};

// Describes a method under another name, so a target that carries it has a component with a
// described method but no match for ApplyDamage.
class Bystander : public Behaviour {
public:
    static void Describe(TypeInfo<Bystander>& t) { t.Method("Unrelated", &Bystander::Unrelated); }
    void Unrelated() {}
};

void FrameOfEmptyUpdates(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("Object")->AddComponent<EmptyUpdate>();
    engine.Frame(1.0f / 60.0f);  // starts
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["components"] = count;
}
BENCHMARK(FrameOfEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void SendMessageByName(benchmark::State& state) {
    Engine engine;
    GameObject* target = GameObject::Create("Jet");
    target->AddComponent<Bystander>();
    auto* receiver = target->AddComponent<Receiver>();
    target->AddComponent<EmptyUpdate>();
    const Hit hit{3, Ref<GameObject>(target)};
    for (auto _ : state) target->SendMessage("ApplyDamage", hit);
    benchmark::DoNotOptimize(receiver->total);
}
BENCHMARK(SendMessageByName);

void SendMessageByInternedName(benchmark::State& state) {
    Engine engine;
    GameObject* target = GameObject::Create("Jet");
    target->AddComponent<Bystander>();
    auto* receiver = target->AddComponent<Receiver>();
    target->AddComponent<EmptyUpdate>();
    // Made once, before the timed loop, so each send starts from a ready Name. SendMessageByName
    // passes the text every time, and the gap between the two results is the cost of that.
    static const Name kApplyDamage("ApplyDamage");
    const Hit hit{3, Ref<GameObject>(target)};
    for (auto _ : state) target->SendMessage(kApplyDamage, hit);
    benchmark::DoNotOptimize(receiver->total);
}
BENCHMARK(SendMessageByInternedName);

// Ten objects carry the tag asked for; the scene's size should not matter.
void TagLookupOfTen(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    const char* otherTags[] = {"Scene", "Untagged", "Bullet", "Particle"};
    for (int i = 0; i < count; ++i) {
        GameObject* object = GameObject::Create("Object");
        // The first ten objects get the tag searched for and the rest cycle through the four
        // others: object 10 gets Bullet, 11 Particle, 12 Scene.
        object->SetTag(i < 10 ? "Enemy" : otherTags[i % 4]);
    }
    std::vector<GameObject*> found;
    for (auto _ : state) {
        GameObject::FindGameObjectsWithTag("Enemy", found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(TagLookupOfTen)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();

// Copies of a shot prefab made and destroyed in a steady stream, as guns and blasts make them: from
// the template's pool of retired copies, against new copies whose components come from a plain
// per-type block allocator (a free list of fixed-size blocks), and against new copies on the heap.
// Reports the time and the heap allocations per copy once the stream is warm.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Describe.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace {

// Fixed-size blocks of one type, carved from chunks and handed back to a free list.
template <class T>
class BlockAllocator {
public:
    static void* Allocate() {
        if (!free_) Grow();
        Block* block = free_;
        free_ = block->next;
        return block;
    }
    static void Release(void* p) {
        auto* block = static_cast<Block*>(p);
        block->next = free_;
        free_ = block;
    }
    static inline bool enabled = false;  // off: the plain heap

private:
    union Block {
        Block* next;
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    static void Grow() {
        constexpr std::size_t kBlocks = 64;
        chunks_.push_back(std::make_unique<Block[]>(kBlocks));
        Block* chunk = chunks_.back().get();
        for (std::size_t i = 0; i < kBlocks; ++i) Release(&chunk[i]);
    }
    static inline Block* free_ = nullptr;
    static inline std::vector<std::unique_ptr<Block[]>> chunks_;
};

// A component type whose storage comes from its block allocator while it is switched on.
template <class T>
class Blocked : public Behaviour {
public:
    static void* operator new(std::size_t size) {
        return BlockAllocator<T>::enabled ? BlockAllocator<T>::Allocate() : ::operator new(size);
    }
    static void operator delete(void* p) {
        if (BlockAllocator<T>::enabled) {
            BlockAllocator<T>::Release(p);
        } else {
            ::operator delete(p);
        }
    }
};

// What a shot carries: described fields, a reference into its own tree, a short list of tags.
class Shell : public Blocked<Shell> {
public:
    static void Describe(TypeInfo<Shell>& t) {
        t.Field("Power", &Shell::Power).Field("Speed", &Shell::Speed).Field("Tags", &Shell::Tags);
        t.Field("Home", &Shell::Home);
    }
    void Update() override {}
    int Power = 1;
    float Speed = 300;
    SmallVector<std::string, 2> Tags{"Enemy"};
    Ref<GameObject> Home;
};

class Trail : public Blocked<Trail> {
public:
    static void Describe(TypeInfo<Trail>& t) { t.Field("Length", &Trail::Length); }
    float Length = 2;
};

// "Shot" with a Shell, a Trail and a child "Tracer" with a Trail.
struct ShotPrefab {
    explicit ShotPrefab(bool isTemplate) {
        staged.push_back(GameObject::CreateStaged("Shot"));
        staged.push_back(GameObject::CreateStaged("Tracer"));
        GameObject* shot = staged[0].get();
        staged[1]->transform()->SetParent(shot->transform(), false);
        shot->SetTag("Bullet");
        shot->AddComponent<Shell>()->Home = shot;
        shot->AddComponent<Trail>();
        staged[1]->AddComponent<Trail>();
        if (isTemplate) World::MarkTemplates(staged);
    }
    GameObject* shot() const { return staged[0].get(); }
    std::vector<std::unique_ptr<GameObject>> staged;
};

enum Source { kPool, kBlocks, kHeap };

// Each round makes a burst of copies and destroys them; only warm rounds are counted.
void Stream(benchmark::State& state, Source source) {
    BlockAllocator<Shell>::enabled = source == kBlocks;
    BlockAllocator<Trail>::enabled = source == kBlocks;
    {
        Engine engine;
        // A template's copies go back to its pool; a staged object that is no template is copied anew.
        ShotPrefab prefab(source == kPool);
        const auto burst = static_cast<std::size_t>(state.range(0));
        std::vector<GameObject*> copies(burst);
        auto round = [&] {
            for (std::size_t i = 0; i < burst; ++i) {
                copies[i] =
                    Object::Instantiate(prefab.shot(), Vector3(static_cast<float>(i), 0, 0), Quaternion::identity);
            }
            for (GameObject* copy : copies) Object::DestroyImmediate(copy);
        };
        round();
        round();
        testing_support::countedAllocations = 0;
        long rounds = 0;
        for (auto _ : state) {
            testing_support::countingAllocations = true;
            round();
            testing_support::countingAllocations = false;
            ++rounds;
        }
        const double copiesMade = static_cast<double>(rounds) * static_cast<double>(burst);
        state.counters["allocs_per_copy"] = copiesMade > 0 ? testing_support::countedAllocations / copiesMade : 0.0;
        state.SetItemsProcessed(static_cast<long>(copiesMade));
    }
    BlockAllocator<Shell>::enabled = false;
    BlockAllocator<Trail>::enabled = false;
}

void FromPool(benchmark::State& state) { Stream(state, kPool); }
void FromBlocks(benchmark::State& state) { Stream(state, kBlocks); }
void FromHeap(benchmark::State& state) { Stream(state, kHeap); }
BENCHMARK(FromPool)->ArgName("burst")->Arg(8)->Arg(64);
BENCHMARK(FromBlocks)->ArgName("burst")->Arg(8)->Arg(64);
BENCHMARK(FromHeap)->ArgName("burst")->Arg(8)->Arg(64);

}  // namespace

BENCHMARK_MAIN();

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Name.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
struct MethodInfo;

// Invokes and routines of the live components, run in the frame phases the engine calls.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Invokes
    void Invoke(Behaviour& owner, const MethodInfo& method, float seconds, float repeatRate);
    void CancelInvoke(const Behaviour& owner, Name method);  // empty name: all of owner's
    bool IsInvoking(const Behaviour& owner, Name method) const;

    // Routines
    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(const Behaviour& owner, RoutineHandle routine);
    void StopAll(const Behaviour& owner);
    bool IsRunning(RoutineHandle routine) const;

    // An owner being destroyed: its invokes and routines end.
    void RemoveOwner(const Behaviour& owner);
    void Clear();

    // Frame phases
    void RunInvokes();
    void RunRoutines();    // seconds, next frame, until
    void RunEndOfFrame();  // end-of-frame waits

    std::size_t InvokeCount() const;   // pending
    std::size_t RoutineCount() const;  // running

private:
    struct InvokeEntry {
        Behaviour* owner;
        const MethodInfo* method;
        double due;
        float repeatRate;
        std::uint64_t sequence;
        bool finished;
    };
    struct RoutineEntry {
        std::uint64_t id;
        Behaviour* owner;
        Routine::Handle root;
        RoutineState state;
        bool running = false;
        bool stopRequested = false;
    };

    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    void CompactRoutines();
    bool Ready(const RoutineEntry& entry) const;

    const Clock& clock_;
    std::vector<InvokeEntry> invokes_;
    std::uint64_t nextInvokeSequence_ = 1;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;  // finished entries, kept for the next start
    std::uint64_t nextRoutineId_ = 1;
    int routineDepth_ = 0;  // > 0 while resuming: compaction waits
};

}  // namespace engine

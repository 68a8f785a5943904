#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// An ad network's own thread, where its loads finish and its events are raised, as a phone's ad SDKs
// raise theirs. Jobs run in the order they fall due (equal times in the order posted); with nothing
// due the thread sleeps on its condition until the next job's time or a new post, never spinning.
class AdWorker {
public:
    explicit AdWorker(std::string name);
    ~AdWorker();  // stops the thread; jobs not yet due are dropped
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    void Post(std::function<void()> job, double delaySeconds = 0.0);  // any thread
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    std::size_t pending() const;  // jobs waiting
    std::uint64_t wakes() const;  // times the thread woke, for the idle test

private:
    using WallClock = std::chrono::steady_clock;
    struct Job {
        WallClock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };

    void Run();

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;  // sorted by (due, order)
    std::uint64_t posted_ = 0;
    std::uint64_t wakes_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: starts once the rest is made
};

}  // namespace engine

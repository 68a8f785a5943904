/*
 * Runs posted jobs on one thread in order of their due time. Post inserts into the sorted jobs_
 * and signals; Run looks only at the front, and either sleeps or takes that job out and calls it.
 * mutex_ guards the list, the counters and stop_, and is free while a job runs.
 */
#include "engine/services/ads/AdWorker.h"

#include <pthread.h>

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

AdWorker::AdWorker(std::string name) : name_(std::move(name)), thread_([this] { Run(); }) {
    // Linux takes at most 15 characters and a terminating zero, and refuses longer names.
    pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
}

AdWorker::~AdWorker() {
    {
        // Set under the mutex so that Run cannot miss it between its check and its wait. A running
        // job is finished first, and the destroying thread must not be the worker, which cannot
        // join itself.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void AdWorker::Post(std::function<void()> job, double delaySeconds) {
    const auto due = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(
                                            std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard lock(mutex_);
        Job entry{due, posted_++, std::move(job)};
        const auto at = std::upper_bound(jobs_.begin(), jobs_.end(), entry, [](const Job& a, const Job& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        jobs_.insert(at, std::move(entry));
    }
    wake_.notify_one();
}

std::size_t AdWorker::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

std::uint64_t AdWorker::wakes() const {
    std::lock_guard lock(mutex_);
    return wakes_;
}

void AdWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (jobs_.empty()) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        } else if (const WallClock::time_point due = jobs_.front().due; WallClock::now() < due) {
            wake_.wait_until(lock, due);  // a copy: a post while waiting may move the list
        } else {
            std::function<void()> job = std::move(jobs_.front().run);
            jobs_.erase(jobs_.begin());
            // Unlocked so that the job may itself call Post or pending without a deadlock.
            lock.unlock();
            try {
                job();
            } catch (const std::exception& e) {
                Debug::LogError(name_, ": an event handler threw: ", e.what());
            }
            job = nullptr;  // what it held goes before the lock is taken again
            lock.lock();
            continue;
        }
        ++wakes_;
    }
}

}  // namespace engine

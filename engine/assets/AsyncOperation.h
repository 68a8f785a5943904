#pragma once

#include <atomic>

namespace engine {

// A background scene load, as its caller sees it: progress from 0 to 1, done once the switch happened
// (or the load failed: then failed() is true and the running scene goes on).
class AsyncOperation {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }

    void SetProgress(float value) { progress_.store(value); }
    void Finish(bool failed) {
        failed_.store(failed);
        progress_.store(1.0f);
        done_.store(true);
    }

private:
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
};

}  // namespace engine

#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class PrimaryAd;

// An event of an ad object: handlers subscribed on the main thread, raised on the network's worker
// thread with the sender and the event's arguments. Clearing waits for a raise in progress, so once
// Clear returns no handler of this event runs again.
template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(PrimaryAd& sender, const Args& args)>;

    AdEvent& operator+=(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void Raise(PrimaryAd& sender, const Args& args) {
        std::lock_guard lock(mutex_);
        for (const Handler& handler : handlers_) handler(sender, args);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    std::size_t handlerCount() {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

private:
    std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace engine

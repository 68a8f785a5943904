#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/services/analytics/AnalyticsSink.h"

namespace engine {

// The run's analytics: stamps each event with the time and hands it to every sink, in order.
// DesignEvents, LoggedEvents and CustomEvents send through the running one; with none, events go
// nowhere. Safe from any thread.
class Analytics {
public:
    Analytics();
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    static Analytics& Instance();  // outside a run: logs an error and aborts
    static bool HasInstance() { return instance_ != nullptr; }

    AnalyticsSink& AddSink(std::unique_ptr<AnalyticsSink> sink);
    template <class T>
    T* Sink() const;  // the first sink of that type

    void Send(std::string_view service, std::string_view name, std::optional<double> value = std::nullopt);

    // The design-event service takes events only once initialised, as its SDK does.
    void InitializeDesign() { designInitialized_ = true; }
    bool designInitialized() const { return designInitialized_; }
    bool SayOnce();  // true the first time: for the one log line about events sent too early

private:
    static inline Analytics* instance_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<AnalyticsSink>> sinks_;
    std::atomic<bool> designInitialized_ = false;
    bool saidEarly_ = false;
};

template <class T>
T* Analytics::Sink() const {
    std::lock_guard lock(mutex_);
    for (const auto& sink : sinks_) {
        if (auto* typed = dynamic_cast<T*>(sink.get())) return typed;
    }
    return nullptr;
}

}  // namespace engine

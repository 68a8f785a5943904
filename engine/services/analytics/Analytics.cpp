/*
 * Registers the newest Analytics as the running one and passes each event to its sinks. One mutex
 * guards the sink list and the writes, so sinks get one event at a time and must not call Send or
 * AddSink from Write, which would lock it twice.
 */
#include "engine/services/analytics/Analytics.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/SystemInstance.h"

namespace engine {
namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the part below a second: 12007 ms leaves 7, written as ".007Z".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace

Analytics::Analytics() { instance_ = this; }

Analytics::~Analytics() {
    // An older object must not unregister a newer one.
    if (instance_ == this) instance_ = nullptr;
}

Analytics& Analytics::Instance() { return RunningInstance(instance_, "No Analytics is running"); }

AnalyticsSink& Analytics::AddSink(std::unique_ptr<AnalyticsSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
    return *sinks_.back();
}

void Analytics::Send(std::string_view service, std::string_view name, std::optional<double> value) {
    // Stamped before the lock, so events from two threads can arrive slightly out of time order.
    AnalyticsEvent event{std::string(service), std::string(name), UtcNow(), value};
    std::lock_guard lock(mutex_);
    for (const auto& sink : sinks_) sink->Write(event);
}

bool Analytics::SayOnce() {
    std::lock_guard lock(mutex_);
    const bool first = !saidEarly_;
    saidEarly_ = true;
    return first;
}

}  // namespace engine

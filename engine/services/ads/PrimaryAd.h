#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/services/ads/AdEvent.h"
#include "engine/services/ads/AdValues.h"

namespace engine {

class PrimaryAdNetwork;

// An ad object of the primary network: made for an ad-unit identifier, loaded with a request, then
// shown or destroyed. Its events are raised on the network's worker thread; its state may be read
// from any thread. Made by the network (PrimaryAdNetwork::Create...), which it must not outlive.
class PrimaryAd : public std::enable_shared_from_this<PrimaryAd> {
public:
    enum class State { Created, Loading, Loaded, FailedToLoad, Showing, Shown, Destroyed };

    PrimaryAd(PrimaryAdNetwork& network, AdFormat format, std::string adUnitId, int serial);
    virtual ~PrimaryAd();
    PrimaryAd(const PrimaryAd&) = delete;
    PrimaryAd& operator=(const PrimaryAd&) = delete;

    // Events
    AdEvent<AdEventArgs> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<AdEventArgs> OnAdOpening;
    AdEvent<AdEventArgs> OnAdClosed;
    AdEvent<AdEventArgs> OnAdLeavingApplication;

    // Operations (main thread)
    void LoadAd(const AdRequest& request);
    void Destroy();                // no event follows; a load in flight ends unheard
    virtual void ClearHandlers();  // every event; waits for a handler that is running

    // Queries (any thread)
    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    int serial() const { return serial_; }  // the network's count of ads made, from 1
    State state() const { return state_.load(); }
    bool IsLoaded() const { return state() == State::Loaded; }

    // The network's: the state, and whether a show will fail (fixed at each load, before the
    // state says Loading, so any thread that sees the load's answer sees it too).
    bool MoveState(State from, State to) { return state_.compare_exchange_strong(from, to); }
    void SetState(State to) { state_.store(to); }
    void SetShowFails(bool fails) { showFails_ = fails; }
    bool showFails() const { return showFails_; }

protected:
    PrimaryAdNetwork& network_;

private:
    AdFormat format_;
    std::string adUnitId_;
    int serial_;
    bool showFails_ = false;
    std::atomic<State> state_{State::Created};
};

}  // namespace engine

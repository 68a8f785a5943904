/*
 * Keeps a current banner, interstitial and rewarded ad in atomic slots, and replaces an ad instead
 * of loading it again. The Request methods create an ad, store it, bind handlers that capture
 * this, record it in subscribed_ and load it last. When a load completes, the handler shows the ad
 * in the matching slot, so requesting a full-screen ad is also what displays it. An earned reward
 * turns pending request flags into grant flags. OnDestroy unbinds the handlers, because an ad can
 * outlive the manager.
 */
#include "game/ads/GoogleAdManager.h"

#include <array>

#include "engine/core/Describe.h"
#include "engine/services/ads/AdSettings.h"
#include "engine/services/ads/BannerView.h"
#include "engine/services/ads/InterstitialAd.h"
#include "engine/services/ads/PrimaryAdNetwork.h"
#include "engine/services/ads/RewardedAd.h"

using namespace engine;

namespace game {

namespace {

// The request flags and their grants, in the order one reward hands them out.
struct Grant {
    // Pointers to members, not to flags, so one constant table serves whichever manager handles
    // the reward. The flags have to be public for the table to name them.
    std::atomic<bool> GoogleAdManager::*request;
    std::atomic<bool> GoogleAdManager::*grant;
    const char* name;
};

// The size must equal the number of rows. A larger one would leave rows of null member pointers,
// which the reward loop would dereference; a smaller one does not compile. Each row must pair a
// request with its own grant, as nothing else ties the two together.
constexpr std::array<Grant, 8> kGrants{{
    {&GoogleAdManager::RV_t1PlaneTwo, &GoogleAdManager::reward_t1_PlaneTwo, "RV_t1PlaneTwo"},
    {&GoogleAdManager::RV_t1PlaneThree, &GoogleAdManager::reward_t1_PlaneThree, "RV_t1PlaneThree"},
    {&GoogleAdManager::RV_t2PlaneTwo, &GoogleAdManager::reward_t2_PlaneTwo, "RV_t2PlaneTwo"},
    {&GoogleAdManager::RV_t2PlaneThree, &GoogleAdManager::reward_t2_PlaneThree, "RV_t2PlaneThree"},
    {&GoogleAdManager::RV_t3PlaneTwo, &GoogleAdManager::reward_t3_PlaneTwo, "RV_t3PlaneTwo"},
    {&GoogleAdManager::RV_t3PlaneThree, &GoogleAdManager::reward_t3_PlaneThree, "RV_t3PlaneThree"},
    {&GoogleAdManager::RV_t4PlaneTwo, &GoogleAdManager::reward_t4_PlaneTwo, "RV_t4PlaneTwo"},
    {&GoogleAdManager::RV_t4PlaneThree, &GoogleAdManager::reward_t4_PlaneThree, "RV_t4PlaneThree"},
}};

// The manager is passed only to name its object in the warning. Callers give up on null, so
// without a network a request does nothing beyond logging.
PrimaryAdNetwork* Network(const GoogleAdManager& manager) {
    PrimaryAdNetwork* network = PrimaryAdNetwork::Current();
    if (!network) Debug::LogWarning("GoogleAdManager on '", manager.gameObject()->name(), "': no ad network runs");
    return network;
}

}  // namespace

void GoogleAdManager::Describe(TypeInfo<GoogleAdManager>& t) {
    t.Field("AdId_Banner", &GoogleAdManager::AdId_Banner)
        .Field("AdId_Interstitial", &GoogleAdManager::AdId_Interstitial)
        .Field("AdId_RewardedVideo", &GoogleAdManager::AdId_RewardedVideo)
        .Field("TestReward", &GoogleAdManager::TestReward)
        .Method("UserChoseRewardedAd", &GoogleAdManager::UserChoseRewardedAd)
        .Method("RequestRewardedAd", &GoogleAdManager::RequestRewardedAd)
        .Method("RequestBanner", &GoogleAdManager::RequestBanner)
        .Method("RequestInterstitial", &GoogleAdManager::RequestInterstitial)
        .Method("ShowInterstitial", &GoogleAdManager::ShowInterstitial);
}

void GoogleAdManager::Awake() {
    // A copy that fails to claim the single place keeps its identifiers as they are; Start turns
    // it away again before it can create ads.
    if (!SingleInstance<GoogleAdManager>::Claim(*this)) return;
    // The identifiers are settings of the build; a scene may name its own.
    if (const AdSettings* settings = AdSettings::Current()) {
        if (AdId_Banner.empty()) AdId_Banner = settings->primary.bannerId;
        if (AdId_Interstitial.empty()) AdId_Interstitial = settings->primary.interstitialId;
        if (AdId_RewardedVideo.empty()) AdId_RewardedVideo = settings->primary.rewardedId;
    }
}

void GoogleAdManager::Start() {
    if (Instance() != this) return;  // a later copy, on its way out
    DontDestroyOnLoad(gameObject());
    PrimaryAdNetwork* network = Network(*this);
    if (!network) return;
    network->Initialize([] {});  // nothing waits for it
    // Relies on Awake having filled the identifiers. These two ads get neither handlers nor a load
    // here; a later request puts a fresh ad in the slot. Only the banner is loaded at start.
    interstitial.store(network->CreateInterstitial(AdId_Interstitial));
    rewardedAd.store(network->CreateRewardedAd(AdId_RewardedVideo));
    RequestBanner();
}

void GoogleAdManager::OnDestroy() {
    SingleInstance<GoogleAdManager>::Release(*this);
    // The handlers hold a bare this, so they must go before the manager does. Ads already replaced
    // in their slots are covered too, as long as something still keeps them alive.
    for (const std::weak_ptr<PrimaryAd>& kept : subscribed_) {
        if (std::shared_ptr<PrimaryAd> ad = kept.lock()) ad->ClearHandlers();
    }
    subscribed_.clear();
}

void GoogleAdManager::Subscribed(const std::shared_ptr<PrimaryAd>& ad) {
    // Dropping dead entries on each addition keeps the list from growing with every request. The
    // entries are weak, so being listed here does not keep an ad alive.
    std::erase_if(subscribed_, [](const std::weak_ptr<PrimaryAd>& kept) { return kept.expired(); });
    subscribed_.push_back(ad);
}

// ---- rewarded videos ----

void GoogleAdManager::UserChoseRewardedAd() { RequestRewardedAd(); }

// Binding adds to the handlers already there, so call this once per ad; a second call would make
// each event run twice.
void GoogleAdManager::SubscribeRewarded(RewardedAd& ad) {
    ad.OnAdLoaded += [this](PrimaryAd& s, const AdEventArgs& a) { HandleRewardedAdLoaded(s, a); };
    ad.OnAdOpening += [this](PrimaryAd& s, const AdEventArgs& a) { HandleRewardedAdOpening(s, a); };
    ad.OnAdFailedToShow += [this](PrimaryAd& s, const AdError& a) { HandleRewardedAdFailedToShow(s, a); };
    ad.OnUserEarnedReward += [this](PrimaryAd& s, const Reward& a) { HandleUserEarnedReward(s, a); };
    ad.OnAdClosed += [this](PrimaryAd& s, const AdEventArgs& a) { HandleRewardedAdClosed(s, a); };
}

// The previous video is dropped, not destroyed: its handlers stay, and its load may still show
// whatever rewardedAd holds when it completes.
void GoogleAdManager::RequestRewardedAd() {
    PrimaryAdNetwork* network = Network(*this);
    if (!network) return;
    std::shared_ptr<RewardedAd> ad = network->CreateRewardedAd(AdId_RewardedVideo);
    // The ad is in its slot and its handlers are bound before LoadAd, so even a load that
    // completes at once finds this ad to show.
    rewardedAd.store(ad);
    SubscribeRewarded(*ad);
    Subscribed(ad);
    ad->LoadAd(AdRequest{});
}

// Unlike RequestRewardedAd, this leaves rewardedAd alone and hands the ad to the caller, returning
// null when there is no network. The loaded handler shows what rewardedAd holds, not the ad
// returned here. Opening and failure to show are not bound, so they go unlogged for this ad.
std::shared_ptr<RewardedAd> GoogleAdManager::CreateAndLoadRewardedAd(const std::string& adUnitId) {
    PrimaryAdNetwork* network = Network(*this);
    if (!network) return nullptr;
    std::shared_ptr<RewardedAd> ad = network->CreateRewardedAd(adUnitId);
    ad->OnAdLoaded += [this](PrimaryAd& s, const AdEventArgs& a) { HandleRewardedAdLoaded(s, a); };
    ad->OnUserEarnedReward += [this](PrimaryAd& s, const Reward& a) { HandleUserEarnedReward(s, a); };
    ad->OnAdClosed += [this](PrimaryAd& s, const AdEventArgs& a) { HandleRewardedAdClosed(s, a); };
    Subscribed(ad);
    ad->LoadAd(AdRequest{});
    return ad;
}

void GoogleAdManager::CreateAndLoadRewardedAd() {
    // With no network the slot keeps its previous ad.
    if (std::shared_ptr<RewardedAd> ad = CreateAndLoadRewardedAd(AdId_RewardedVideo)) rewardedAd.store(std::move(ad));
}

void GoogleAdManager::HandleRewardedAdLoaded(PrimaryAd&, const AdEventArgs&) {
    Debug::Log("HandleRewardedAdLoaded event received");
    // The local shared_ptr keeps the ad alive through Show even if a new request replaces the slot
    // meanwhile.
    if (std::shared_ptr<RewardedAd> ad = rewardedAd.load()) ad->Show();
}

void GoogleAdManager::HandleRewardedAdFailedToLoad(PrimaryAd&, const AdError& args) {
    Debug::Log("HandleRewardedAdFailedToLoad event received with message: ", args.message);
}

void GoogleAdManager::HandleRewardedAdOpening(PrimaryAd&, const AdEventArgs&) {
    Debug::Log("HandleRewardedAdOpening event received");
}

void GoogleAdManager::HandleRewardedAdFailedToShow(PrimaryAd&, const AdError& args) {
    Debug::Log("HandleRewardedAdFailedToShow event received with message: ", args.message);
}

void GoogleAdManager::HandleRewardedAdClosed(PrimaryAd&, const AdEventArgs&) {
    Debug::Log("HandleRewardedAdClosed event received");
}

// One reward grants every request pending now, whatever its type and amount.
void GoogleAdManager::HandleUserEarnedReward(PrimaryAd&, const Reward& args) {
    Debug::Log("HandleRewardedAdRewarded event received for ", args.amount, " ", args.type);
    // With RV_t1PlaneTwo and RV_t3PlaneThree set, one reward sets reward_t1_PlaneTwo and
    // reward_t3_PlaneThree, clears both requests and skips the other six rows. A second reward
    // then finds nothing pending and grants nothing. Each grant is stored before its request is
    // cleared, so code that sees the request go down can already see the grant.
    for (const Grant& g : kGrants) {
        if (!(this->*g.request).load()) continue;
        Debug::Log("Reward granted for ", g.name);
        (this->*g.grant).store(true);
        (this->*g.request).store(false);
    }
    Debug::Log("HandleUserEarnedReward done");
}

// ---- banner and interstitial ----

void GoogleAdManager::SubscribeBannerHandlers(PrimaryAd& ad) {
    // The banner and the interstitial share these handlers, so their log lines do not tell which
    // of the two raised the event.
    ad.OnAdLoaded += [this](PrimaryAd& s, const AdEventArgs& a) { HandleOnAdLoaded(s, a); };
    ad.OnAdFailedToLoad += [this](PrimaryAd& s, const AdError& a) { HandleOnAdFailedToLoad(s, a); };
    ad.OnAdOpening += [this](PrimaryAd& s, const AdEventArgs& a) { HandleOnAdOpened(s, a); };
    ad.OnAdClosed += [this](PrimaryAd& s, const AdEventArgs& a) { HandleOnAdClosed(s, a); };
}

void GoogleAdManager::RequestBanner() {
    PrimaryAdNetwork* network = Network(*this);
    if (!network) return;
    // The slot is empty on the first request, made from Start; later ones destroy the old banner
    // before creating its replacement.
    if (std::shared_ptr<BannerView> old = bannerView.load()) old->Destroy();
    std::shared_ptr<BannerView> banner = network->CreateBanner(AdId_Banner, AdSize::Banner, AdPosition::Bottom);
    bannerView.store(banner);
    SubscribeBannerHandlers(*banner);
    Subscribed(banner);
    banner->LoadAd(AdRequest{});
}

void GoogleAdManager::RequestInterstitial() {
    PrimaryAdNetwork* network = Network(*this);
    if (!network) return;
    // An interstitial that has loaded but not yet been shown is given up here as well; each
    // request begins a new load.
    if (std::shared_ptr<InterstitialAd> old = interstitial.load()) old->Destroy();
    std::shared_ptr<InterstitialAd> ad = network->CreateInterstitial(AdId_Interstitial);
    interstitial.store(ad);
    SubscribeBannerHandlers(*ad);
    Subscribed(ad);
    ad->LoadAd(AdRequest{});
}

// Needs no Show of its own: the new ad's load event reaches HandleOnAdLoaded, which shows it. The
// ad therefore appears after a delay, or not at all if the load fails.
void GoogleAdManager::ShowInterstitial() { RequestInterstitial(); }

// Bound to the banner's load too: each banner load asks the current interstitial to show, and the
// network ignores the show of one that has not loaded.
void GoogleAdManager::HandleOnAdLoaded(PrimaryAd&, const AdEventArgs&) {
    Debug::Log("HandleAdLoaded event received");
    if (std::shared_ptr<InterstitialAd> ad = interstitial.load()) ad->Show();
}

// A failed banner or interstitial load is passed over silently, with no log line and no retry; the
// next request starts afresh.
void GoogleAdManager::HandleOnAdFailedToLoad(PrimaryAd&, const AdError&) {}

void GoogleAdManager::HandleOnAdOpened(PrimaryAd&, const AdEventArgs&) { Debug::Log("HandleAdOpened event received"); }

void GoogleAdManager::HandleOnAdClosed(PrimaryAd&, const AdEventArgs&) { Debug::Log("HandleAdClosed event received"); }

void GoogleAdManager::HandleOnAdLeavingApplication(PrimaryAd&, const AdEventArgs&) {
    Debug::Log("HandleAdLeavingApplication event received");
}

}  // namespace game

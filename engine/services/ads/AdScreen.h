#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Rect.h"
#include "engine/services/ads/AdShow.h"

namespace engine {

class Engine;
struct AdSettings;

// Where the ad networks' ads appear: banner strips at the screen's edge over every scene, and one
// full-screen ad at a time (an interstitial, or a rewarded video with its progress bar, remaining
// time and close button). A full-screen ad holds the engine, as a phone holds an app behind an ad:
// no game frame runs and sound pauses until it closes; the time scale is never touched. The ads take
// the pointer before the game: fingers that begin on them are the interface's, and canvas buttons
// beneath them are not hit. Shows posted from any thread go up at the end of the next frame.
class AdScreen final : public EngineSystem {
public:
    static constexpr int kBannerSlots = 2;  // 0 the primary network's, 1 the second network's

    AdScreen(Engine& engine, const AdSettings& settings);
    ~AdScreen() override;
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    static AdScreen* Current() { return current_; }  // nullptr outside a run

    // Operations
    void Post(AdShow show);                                        // any thread
    void SetBanner(int slot, int serial, bool top);                // any thread; serial 0 takes it down
    void SetBannerTapped(int slot, std::function<void()> tapped);  // main thread

    // Queries (main thread)
    bool showing() const { return show_.has_value(); }
    std::optional<AdShow::Kind> showingKind() const;
    float shownSeconds() const { return elapsed_; }
    float remainingSeconds() const;  // of the video, or until the interstitial closes itself
    bool rewardEarned() const { return rewarded_; }
    int bannerSerial(int slot) const;  // 0: none up
    // Where things are, in screen pixels (origin bottom left), for taps.
    Rect CloseButton() const;
    Rect BannerArea(int slot) const;  // the banner's card; the strip beside it lets fingers through

    // Engine
    void OnGUIEnd() override;
    void OnEndOfFrame() override;
    void OnHeldFrame(float seconds) override;

private:
    struct BannerSlot {
        std::atomic<int> serial{0};
        std::atomic<bool> top{false};
        std::function<void()> tapped;
    };

    void TakePosted();
    void StartNext();
    void Close();
    void HandleTouches();
    void Advance(float seconds);
    void Draw();
    Rect BannerGuiRect(int slot) const;
    Rect CloseGuiRect() const;

    static inline AdScreen* current_ = nullptr;
    Engine& engine_;
    const AdSettings& settings_;
    std::mutex postedMutex_;
    std::vector<AdShow> posted_;  // guarded by postedMutex_
    std::vector<AdShow> waiting_;
    std::optional<AdShow> show_;
    float elapsed_ = 0.0f;
    float endCard_ = 0.0f;
    bool rewarded_ = false;
    bool holding_ = false;
    std::array<BannerSlot, kBannerSlots> banners_;
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>

namespace engine {

// The second ad network, as its SDK offers it: initialise with the game's identifier there, then
// placements that are ready or not, shown with or without a result, and a banner placement with its
// position. Results come on the main thread, when the ad closes. The run's network is Current().
class SecondAdNetwork {
public:
    enum class ShowResult { Failed, Skipped, Finished };
    enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };
    struct ShowOptions {
        std::function<void(ShowResult)> resultCallback;
    };

    virtual ~SecondAdNetwork();

    static SecondAdNetwork* Current() { return current_; }  // nullptr outside a run
    static void Use(SecondAdNetwork* network) { current_ = network; }

    // Main thread
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
    virtual void Show(const std::string& placementId, const ShowOptions& options) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& placementId) = 0;
    virtual void HideBanner() = 0;  // hidden, not destroyed: ShowBanner brings it back
    virtual bool bannerShown() const = 0;

    static const char* ResultName(ShowResult result);  // "failed", "skipped", "finished"

private:
    static inline SecondAdNetwork* current_ = nullptr;
};

}  // namespace engine

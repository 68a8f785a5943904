/*
 * Runs full-screen ads one after another from a queue, and draws the banner strips whenever none
 * is up. Post fills posted_ under a mutex; the main thread moves those into waiting_, and
 * StartNext takes the front one as show_ and holds the engine. While the engine is held,
 * OnHeldFrame does the touches, timing, drawing and hand-over to the next ad; otherwise OnGUIEnd
 * draws the banners and OnEndOfFrame looks for new posts. The hold ends once waiting_ is empty.
 */
#include "engine/services/ads/AdScreen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/services/ads/AdOverlay.h"
#include "engine/services/ads/AdSettings.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// GUI pixels (origin top left) to screen pixels (origin bottom left), and back.
Rect ToScreen(const Rect& gui) {
    // On a screen 1080 high, a GUI rect at y 16 with height 48 has yMax 64, so its bottom edge
    // lands at 1016.
    return Rect(gui.x, static_cast<float>(Screen::height()) - gui.yMax(), gui.width, gui.height);
}

Vector2 ToGui(const Vector2& screen) { return Vector2(screen.x, static_cast<float>(Screen::height()) - screen.y); }

}  // namespace

AdScreen::AdScreen(Engine& engine, const AdSettings& settings) : engine_(engine), settings_(settings) {
    posted_.reserve(4);
    waiting_.reserve(4);
    current_ = this;
}

AdScreen::~AdScreen() {
    if (holding_ && Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.Release();
    if (current_ == this) current_ = nullptr;
}

void AdScreen::Post(AdShow show) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(show));
}

void AdScreen::SetBanner(int slot, int serial, bool top) {
    if (slot < 0 || slot >= kBannerSlots) return;
    // The edge is stored before the serial, so a thread that sees a new banner's serial sees its
    // edge too.
    banners_[static_cast<std::size_t>(slot)].top.store(top);
    banners_[static_cast<std::size_t>(slot)].serial.store(serial);
}

void AdScreen::SetBannerTapped(int slot, std::function<void()> tapped) {
    if (slot >= 0 && slot < kBannerSlots) banners_[static_cast<std::size_t>(slot)].tapped = std::move(tapped);
}

std::optional<AdShow::Kind> AdScreen::showingKind() const {
    if (!show_) return std::nullopt;
    return show_->kind;
}

float AdScreen::remainingSeconds() const {
    if (!show_) return 0.0f;
    if (show_->kind == AdShow::Kind::Interstitial) return std::max(0.0f, settings_.interstitialSeconds - elapsed_);
    // With the default times, 6 seconds into a video leave 9; once the reward is earned the count
    // starts again from the end card's 2.
    if (rewarded_) return std::max(0.0f, settings_.endCardSeconds - endCard_);
    return std::max(0.0f, settings_.videoSeconds - elapsed_);
}

int AdScreen::bannerSerial(int slot) const {
    return slot >= 0 && slot < kBannerSlots ? banners_[static_cast<std::size_t>(slot)].serial.load() : 0;
}

Rect AdScreen::CloseGuiRect() const {
    const float unit = AdOverlay::Unit();
    const float size = 48 * unit;
    return Rect(static_cast<float>(Screen::width()) - size - 16 * unit, 16 * unit, size, size);
}

Rect AdScreen::CloseButton() const { return ToScreen(CloseGuiRect()); }

// Strips stack from their edge in slot order: the primary network's at the very edge.
Rect AdScreen::BannerGuiRect(int slot) const {
    const float unit = AdOverlay::Unit();
    const float height = 50 * unit;
    const bool top = banners_[static_cast<std::size_t>(slot)].top.load();
    int below = 0;
    // Only banners that are up on the same edge push this one along. With unit 1 and a screen 1080
    // high, slot 1 above slot 0 at the bottom gets y 1080 - 2 * 50 = 980; alone it gets 1030.
    for (int other = 0; other < slot; ++other) {
        const BannerSlot& b = banners_[static_cast<std::size_t>(other)];
        if (b.serial.load() != 0 && b.top.load() == top) ++below;
    }
    const float w = static_cast<float>(Screen::width());
    const float y = top ? below * height : static_cast<float>(Screen::height()) - (below + 1) * height;
    return Rect(0, y, w, height);
}

Rect AdScreen::BannerArea(int slot) const {
    // A slot out of range also reads as serial 0, so it never reaches the array in BannerGuiRect.
    if (bannerSerial(slot) == 0) return Rect(0, 0, 0, 0);
    return ToScreen(AdOverlay::BannerCard(BannerGuiRect(slot)));
}

void AdScreen::OnGUIEnd() {
    // The game's frame: banners take the fingers that begin on them, then draw over everything.
    for (int slot = 0; slot < kBannerSlots; ++slot) {
        BannerSlot& banner = banners_[static_cast<std::size_t>(slot)];
        if (banner.serial.load() == 0 || !banner.tapped) continue;
        const Rect area = ToScreen(AdOverlay::BannerCard(BannerGuiRect(slot)));
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.phase == TouchPhase::Began && area.Contains(t.position)) {
                banner.tapped();
                break;
            }
        }
    }
    Draw();
}

void AdScreen::OnEndOfFrame() {
    TakePosted();
    if (!show_) StartNext();
}

void AdScreen::OnHeldFrame(float seconds) {
    Overlay::List().Clear();
    if (show_) {
        HandleTouches();
        // HandleTouches may just have closed the ad, and Advance reads show_ without a check of
        // its own.
        if (show_) Advance(seconds);
    }
    Draw();
    TakePosted();
    if (!show_) StartNext();
}

void AdScreen::TakePosted() {
    std::lock_guard lock(postedMutex_);
    for (AdShow& show : posted_) waiting_.push_back(std::move(show));
    posted_.clear();
}

void AdScreen::StartNext() {
    if (waiting_.empty()) {
        // The hold spans ads that follow each other: it is taken with the first and released only
        // when none waits.
        if (holding_) {
            holding_ = false;
            engine_.Release();
        }
        return;
    }
    show_ = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    elapsed_ = 0.0f;
    endCard_ = 0.0f;
    rewarded_ = false;
    if (!holding_) {
        holding_ = true;
        engine_.Hold();
    }
    if (show_->opened) show_->opened();
}

void AdScreen::Close() {
    // The ad is moved out and show_ emptied before the callback runs, so the callback finds
    // showing() false. elapsed_ and rewarded_ keep their values until StartNext, so finished can
    // still be worked out: an interstitial closed at 3 of its 5 seconds gives false, a video
    // closed during its end card gives true.
    AdShow done = std::move(*show_);
    show_.reset();
    const bool finished =
        done.kind == AdShow::Kind::Interstitial ? elapsed_ >= settings_.interstitialSeconds : rewarded_;
    if (done.closed) done.closed(finished);
}

void AdScreen::HandleTouches() {
    const Rect close = CloseGuiRect();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began && close.Contains(ToGui(t.position))) {
            Close();
            return;
        }
    }
}

void AdScreen::Advance(float seconds) {
    elapsed_ += seconds;
    if (show_->kind == AdShow::Kind::Interstitial) {
        if (elapsed_ >= settings_.interstitialSeconds) Close();
        return;
    }
    if (!rewarded_) {
        // The frame that crosses the end earns the reward and stops there: with a 15 second video,
        // 14.9 + 0.2 earns it, and endCard_ counts from the next frame.
        if (elapsed_ < settings_.videoSeconds) return;
        rewarded_ = true;
        if (show_->rewarded) show_->rewarded();
        return;
    }
    endCard_ += seconds;
    if (endCard_ >= settings_.endCardSeconds) Close();
}

void AdScreen::Draw() {
    const Matrix4x4 matrix = GUI::matrix;  // whatever the game's GUI left, drawn over in screen pixels
    const Color color = GUI::color;
    GUI::matrix = Matrix4x4::identity;
    GUI::color = Color::white;
    UISystem* ui = UISystem::HasInstance() ? &UISystem::Instance() : nullptr;
    // Covers are rebuilt on each draw, so a closed ad or a banner taken down leaves none behind.
    if (ui) ui->ClearCovers();
    if (show_) {
        if (show_->kind == AdShow::Kind::Interstitial) {
            AdOverlay::Interstitial(show_->serial, remainingSeconds(), CloseGuiRect());
        } else {
            AdOverlay::Video(show_->serial, elapsed_, settings_.videoSeconds, rewarded_, remainingSeconds(),
                             CloseGuiRect());
        }
        if (ui) ui->AddCover(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    } else {
        for (int slot = 0; slot < kBannerSlots; ++slot) {
            const int serial = banners_[static_cast<std::size_t>(slot)].serial.load();
            if (serial == 0) continue;
            const Rect strip = BannerGuiRect(slot);
            AdOverlay::Banner(strip, serial);
            if (ui) ui->AddCover(ToScreen(AdOverlay::BannerCard(strip)));
        }
    }
    GUI::matrix = matrix;
    GUI::color = color;
}

}  // namespace engine

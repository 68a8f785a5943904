/*
 * Draws the simulated ads from plain arguments and keeps no state between calls: the serial, the
 * times and the close rectangle are passed in each time. Banner, Interstitial and Video paint from
 * back to front with Fill and Text, so the order of their calls matters. Lengths are mostly
 * multiples of Unit, which ties the layout to the screen height. Count writes the changing numbers
 * into a buffer on the stack of the method that draws them.
 */
#include "engine/services/ads/AdOverlay.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIStyle.h"

namespace engine {
namespace {

struct Advertiser {
    std::string_view name;
    std::string_view line;
    Color color;
};

// Made-up advertisers: the simulated networks sell nothing real.
constexpr std::array<Advertiser, 4> kAdvertisers{{
    {"Skyline Coffee", "Fresh roast, every morning", Color(0.78f, 0.42f, 0.18f, 1)},
    {"Harbour Savings", "Savings that take off", Color(0.16f, 0.45f, 0.72f, 1)},
    {"Pixel Kart", "Race your friends, free to play", Color(0.55f, 0.25f, 0.70f, 1)},
    {"Northwind Tours", "Fly the fjords this summer", Color(0.18f, 0.58f, 0.42f, 1)},
}};

// Negative serials count as 0 and the rest wrap around the table: serial 5 gives 5 % 4 = 1, the
// second entry. The same serial gives the same advertiser each time, so an ad doesn't change while
// it shows.
const Advertiser& AdvertiserOf(int serial) {
    return kAdvertisers[static_cast<std::size_t>(std::max(serial, 0)) % kAdvertisers.size()];
}

void Fill(const Rect& r, const Color& color) {
    const Color32 c = color;
    Overlay::List().AddQuad(nullptr, {{r.xMin(), r.yMin()}, {0, 0}, c}, {{r.xMax(), r.yMin()}, {1, 0}, c},
                            {{r.xMax(), r.yMax()}, {1, 1}, c}, {{r.xMin(), r.yMax()}, {0, 1}, c});
}

void Text(const Rect& r, std::string_view text, float size, const Color& color, TextAnchor alignment) {
    GUIStyle style;
    // Rounded to whole pixels and never below 6, however small the layout gets.
    style.fontSize = std::max(6, static_cast<int>(std::lround(size)));
    style.textColor = color;
    style.alignment = alignment;
    GUI::Label(r, text, style);
}

// Alpha is left alone, so a darkened opaque colour still covers what is behind it.
Color Darker(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// "<prefix>12<suffix>" into out, seconds rounded up.
std::string_view Count(std::array<char, 48>& out, std::string_view prefix, float seconds, std::string_view suffix) {
    // The result is a view into out, so the buffer must outlive its use. Neither copy checks for
    // room: prefix, digits and suffix have to fit in 48 characters.
    char* p = std::copy(prefix.begin(), prefix.end(), out.data());
    // The small subtraction keeps float noise from adding a second: 5.00005 gives 5 rather than 6,
    // while 4.2 still gives 5. Negative time counts as 0.
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, seconds) - 1e-4f));
    // Space for the suffix is held back from the digits. The longest prefix used here takes 26
    // characters and its suffix 2, which leaves 20, more than an int can need.
    p = std::to_chars(p, out.data() + out.size() - suffix.size(), whole).ptr;
    p = std::copy(suffix.begin(), suffix.end(), p);
    return {out.data(), static_cast<std::size_t>(p - out.data())};
}

void CloseButton(const Rect& r, float unit) {
    Fill(r, Color(0, 0, 0, 0.65f));
    // Inset by 2 units on each side, so the dark square below shows as a border.
    Fill(Rect(r.x + 2 * unit, r.y + 2 * unit, r.width - 4 * unit, r.height - 4 * unit), Color(0.95f, 0.95f, 0.95f, 1));
    Text(r, "X", r.height * 0.6f, Color(0.1f, 0.1f, 0.1f, 1), TextAnchor::MiddleCenter);
}

void Badge(float x, float y, float unit) {
    const Rect r(x, y, 26 * unit, 16 * unit);
    Fill(r, Color(0.98f, 0.78f, 0.15f, 1));
    Text(r, "Ad", 12 * unit, Color(0.1f, 0.1f, 0.1f, 1), TextAnchor::MiddleCenter);
}

}  // namespace

// A screen 1080 high gives 1.5; one 240 high would give a third, but the floor holds it at 0.5.
float AdOverlay::Unit() { return std::max(0.5f, static_cast<float>(Screen::height()) / 720.0f); }

// The standard 320 x 50 banner, centred in its strip.
Rect AdOverlay::BannerCard(const Rect& strip) {
    const float unit = Unit();
    // The card is at most 400 units wide: at unit 1 a 1280 strip gets a 400 card starting 440 in.
    // A narrower strip is filled from side to side.
    const float width = std::min(strip.width, 320 * unit * 1.25f);
    return Rect(strip.x + (strip.width - width) * 0.5f, strip.y + 2 * unit, width, strip.height - 4 * unit);
}

void AdOverlay::Banner(const Rect& strip, int serial) {
    const float unit = Unit();
    const Advertiser& a = AdvertiserOf(serial);
    const Rect card = BannerCard(strip);
    const float height = card.height;
    // The strip beside the card is drawn faint: it is not the ad's, and fingers pass through it.
    Fill(Rect(strip.x, strip.y, card.x - strip.x, strip.height), Color(0.08f, 0.09f, 0.11f, 0.35f));
    Fill(Rect(card.xMax(), strip.y, strip.xMax() - card.xMax(), strip.height), Color(0.08f, 0.09f, 0.11f, 0.35f));
    // Nearly opaque behind the card itself, so the 2-unit margins above and below it read as part
    // of the ad, unlike the faint sides.
    Fill(Rect(card.x, strip.y, card.width, strip.height), Color(0.08f, 0.09f, 0.11f, 0.94f));
    Fill(card, Color(0.97f, 0.97f, 0.95f, 1));
    const Rect logo(card.x + 4 * unit, card.y + 4 * unit, height - 8 * unit, height - 8 * unit);
    Fill(logo, a.color);
    // Takes the first byte of the name, which is a whole letter as long as the names in the table
    // start with plain ASCII.
    Text(logo, a.name.substr(0, 1), logo.height * 0.6f, Color::white, TextAnchor::MiddleCenter);
    const float textX = logo.xMax() + 8 * unit;
    // The 70 units kept free on the right hold the button, which starts 66 units from the card's
    // edge, and a gap of 4.
    Text(Rect(textX, card.y + 2 * unit, card.xMax() - textX - 70 * unit, height * 0.5f), a.name, 16 * unit,
         Color(0.1f, 0.1f, 0.12f, 1), TextAnchor::MiddleLeft);
    Text(Rect(textX, card.y + height * 0.5f, card.xMax() - textX - 70 * unit, height * 0.45f), a.line, 12 * unit,
         Color(0.35f, 0.35f, 0.38f, 1), TextAnchor::UpperLeft);
    const Rect install(card.xMax() - 66 * unit, card.y + height * 0.25f, 60 * unit, height * 0.5f);
    Fill(install, a.color);
    Text(install, "OPEN", 12 * unit, Color::white, TextAnchor::MiddleCenter);
    Badge(card.x, card.y, unit * 0.8f);
}

void AdOverlay::Interstitial(int serial, float remainingSeconds, const Rect& close) {
    const float unit = Unit();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Advertiser& a = AdvertiserOf(serial);
    Fill(Rect(0, 0, w, h), Darker(a.color, 0.45f));
    // The margins win on small screens and the fixed size on large ones: at 1280 by 720 the card
    // is 760 by 440, while a width of 600 at the same height makes it 520 wide.
    const float cardWidth = std::min(w - 80 * unit, 760 * unit);
    const float cardHeight = std::min(h - 140 * unit, 440 * unit);
    const Rect card((w - cardWidth) * 0.5f, (h - cardHeight) * 0.5f, cardWidth, cardHeight);
    Fill(card, Color(0.97f, 0.97f, 0.95f, 1));
    Fill(Rect(card.x, card.y, card.width, cardHeight * 0.45f), a.color);
    Text(Rect(card.x, card.y, card.width, cardHeight * 0.45f), a.name, 54 * unit, Color::white,
         TextAnchor::MiddleCenter);
    Text(Rect(card.x, card.y + cardHeight * 0.5f, card.width, 50 * unit), a.line, 28 * unit,
         Color(0.15f, 0.15f, 0.18f, 1), TextAnchor::MiddleCenter);
    const Rect action(card.x + (card.width - 260 * unit) * 0.5f, card.yMax() - 90 * unit, 260 * unit, 56 * unit);
    Fill(action, a.color);
    Text(action, "LEARN MORE", 24 * unit, Color::white, TextAnchor::MiddleCenter);
    Badge(card.x + 8 * unit, card.y + 8 * unit, unit * 1.2f);
    std::array<char, 48> buffer;
    Text(Rect(0, h - 50 * unit, w, 40 * unit), Count(buffer, "Advertisement - closes in ", remainingSeconds, " s"),
         18 * unit, Color(1, 1, 1, 0.85f), TextAnchor::MiddleCenter);
    // Drawn last so that nothing of the ad covers it; the rectangle is used as given, without
    // scaling.
    CloseButton(close, unit);
}

void AdOverlay::Video(int serial, float shownSeconds, float lengthSeconds, bool earned, float remainingSeconds,
                      const Rect& close) {
    const float unit = Unit();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Advertiser& a = AdvertiserOf(serial);
    // A length of zero or less counts as finished, which also avoids the division; the clamp keeps
    // the bar inside its track.
    const float progress = lengthSeconds > 0 ? std::clamp(shownSeconds / lengthSeconds, 0.0f, 1.0f) : 1.0f;
    Fill(Rect(0, 0, w, h), Color(0.03f, 0.03f, 0.05f, 1));
    std::array<char, 48> buffer;
    if (!earned) {
        // The "video": the advertiser's colour bands sliding by under its name.
        const float band = w / 6.0f;
        // The pattern repeats every two bands, so wrapping the shift there makes the jump back
        // invisible. At 1200 wide a band is 200 and the shift stays under 400.
        const float shift = std::fmod(shownSeconds * 120.0f * unit, band * 2.0f);
        // Pairs start two bands left of the screen to cover the gap the shift opens: at 1200 wide
        // they span -400 to 1600 unshifted and nearly 0 to 2000 at full shift, so the width stays
        // covered.
        for (int i = -2; i < 7; i += 2) {
            const float x = i * band + shift;
            Fill(Rect(x, h * 0.2f, band, h * 0.55f), Darker(a.color, 0.6f));
            Fill(Rect(x + band, h * 0.2f, band, h * 0.55f), Darker(a.color, 0.8f));
        }
        Text(Rect(0, h * 0.2f, w, h * 0.4f), a.name, 64 * unit, Color::white, TextAnchor::MiddleCenter);
        Text(Rect(0, h * 0.5f, w, h * 0.2f), a.line, 30 * unit, Color(1, 1, 1, 0.9f), TextAnchor::MiddleCenter);
        // remainingSeconds is shown as the time to the reward here and, once earned is set, as the
        // time until the ad closes.
        Text(Rect(24 * unit, 16 * unit, 400 * unit, 48 * unit), Count(buffer, "Reward in ", remainingSeconds, " s"),
             26 * unit, Color::white, TextAnchor::MiddleLeft);
        Text(Rect(24 * unit, h - 84 * unit, w - 48 * unit, 30 * unit), "Close the video now and no reward is earned",
             16 * unit, Color(1, 1, 1, 0.6f), TextAnchor::MiddleLeft);
    } else {
        Fill(Rect(w * 0.2f, h * 0.25f, w * 0.6f, h * 0.5f), a.color);
        Text(Rect(w * 0.2f, h * 0.25f, w * 0.6f, h * 0.3f), "Reward earned", 54 * unit, Color::white,
             TextAnchor::MiddleCenter);
        Text(Rect(w * 0.2f, h * 0.5f, w * 0.6f, h * 0.2f), Count(buffer, "Closes in ", remainingSeconds, " s"),
             24 * unit, Color(1, 1, 1, 0.9f), TextAnchor::MiddleCenter);
    }
    // Progress along the bottom edge.
    const Rect track(24 * unit, h - 40 * unit, w - 48 * unit, 10 * unit);
    Fill(track, Color(1, 1, 1, 0.25f));
    Fill(Rect(track.x, track.y, track.width * progress, track.height), Color(0.98f, 0.78f, 0.15f, 1));
    Badge(24 * unit, 70 * unit, unit);
    CloseButton(close, unit);
}

}  // namespace engine

/*
 * Shows one marker's colour, distance and text rotation on an image and a text found in Awake. A
 * setter whose part is missing does nothing, so a marker may lack either.
 */
#include "game/ui/MyIndicator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Describe.h"

namespace game {

void MyIndicator::Describe(engine::TypeInfo<MyIndicator>& t) { t.Field("indicatorType", &MyIndicator::indicatorType); }

void MyIndicator::Awake() {
    indicatorImage = GetComponent<engine::Image>();
    distanceText = GetComponentInChildren<engine::Text>();
}

void MyIndicator::SetImageColor(const engine::Color& color) {
    if (engine::Image* image = indicatorImage.get()) image->Color = color;
}

void MyIndicator::SetDistanceText(float distance) {
    engine::Text* text = distanceText.get();
    if (!text) return;
    // Written as a negated test so that NaN, which fails the comparison, clears the text too.
    if (!(distance >= 0)) {
        text->Content.clear();
        return;
    }
    // Written in place: the text's storage is reused frame after frame.
    char digits[32];
    // The cap before the cast keeps infinity and huge values within long long. Two bytes of the
    // buffer are held back for the " m" added below.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits - 2,
                                            static_cast<long long>(std::floor(std::min(distance, 1e15f))));
    char* last = error == std::errc() ? end : digits;
    *last++ = ' ';
    *last++ = 'm';
    text->Content.assign(digits, last);
}

void MyIndicator::SetTextRotation(const engine::Quaternion& rotation) {
    if (engine::Text* text = distanceText.get()) text->transform()->SetRotation(rotation);
}

void MyIndicator::Activate(bool active) { gameObject()->SetActive(active); }

bool MyIndicator::Active() const { return gameObject()->activeInHierarchy(); }

}  // namespace game

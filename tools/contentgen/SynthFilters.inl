// Filter and envelope templates of Synth.
#include <cmath>

namespace contentgen {

template <class Cutoff>
void Synth::LowPass(std::vector<float>& s, int rate, Cutoff cutoff) {
    float y = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float fc = cutoff(static_cast<float>(i) / static_cast<float>(rate));
        const float a = 1.0f - std::exp(-2.0f * 3.14159265f * fc / static_cast<float>(rate));
        y += a * (s[i] - y);
        s[i] = y;
    }
}

template <class Cutoff>
void Synth::HighPass(std::vector<float>& s, int rate, Cutoff cutoff) {
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float fc = cutoff(static_cast<float>(i) / static_cast<float>(rate));
        const float a = 1.0f - std::exp(-2.0f * 3.14159265f * fc / static_cast<float>(rate));
        low += a * (s[i] - low);
        s[i] -= low;
    }
}

template <class Centre>
void Synth::BandPass(std::vector<float>& s, int rate, Centre centre, float q) {
    float low = 0, band = 0;
    const float damping = 1.0f / q;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float fc = centre(static_cast<float>(i) / static_cast<float>(rate));
        const float f = 2.0f * std::sin(3.14159265f * std::fmin(fc, static_cast<float>(rate) * 0.2f) / static_cast<float>(rate));
        low += f * band;
        const float high = s[i] - low - damping * band;
        band += f * high;
        s[i] = band;
    }
}

template <class Envelope>
void Synth::Shape(std::vector<float>& s, Envelope envelope) const {
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= envelope(static_cast<float>(i) / static_cast<float>(rate_));
}

}  // namespace contentgen

/*
 * Makes and reshapes mono float buffers, then packs them as WAV bytes. Silence and WhiteNoise fix
 * a buffer's length; AddSweep, AddMetal and Mix add into it and drop what would run past its end.
 * WhiteNoise and AddMetal draw from the shared rng_, so the order of those calls is part of the
 * result, while the other methods here draw nothing.
 */
#include "tools/contentgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace contentgen {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Low byte first, as WAV needs, whatever the machine's own byte order.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<float> Synth::Silence(float seconds) const {
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate_))), 0.0f);
}

std::vector<float> Synth::WhiteNoise(float seconds) {
    std::vector<float> s = Silence(seconds);
    for (float& v : s) v = rng_.Signed();
    return s;
}

void Synth::AddSweep(std::vector<float>& s, float start, float seconds, float fromHz, float toHz, float amplitude,
                     float decay) const {
    const auto first = static_cast<std::size_t>(std::lround(start * static_cast<float>(rate_)));
    const auto count = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate_)));
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate_);
        // Equal ratios in equal times: 110 to 40 Hz passes about 66 Hz halfway. Both ends must be
        // above zero. Summing the phase step by step keeps the wave continuous while the pitch
        // moves.
        const float hz = fromHz * std::pow(toHz / fromHz, std::min(1.0f, t / seconds));
        phase += static_cast<double>(hz) / static_cast<double>(rate_);
        s[first + i] += amplitude * std::exp(-t / decay) * static_cast<float>(std::sin(kTwoPi * phase));
    }
}

void Synth::AddMetal(std::vector<float>& s, float start, float baseHz, float amplitude, float decay) {
    // Ratios of a struck plate's modes, nudged per hit so two hits never sound the same.
    static constexpr float kRatios[6] = {1.0f, 2.32f, 2.76f, 4.18f, 5.40f, 6.94f};
    const auto first = static_cast<std::size_t>(std::lround(start * static_cast<float>(rate_)));
    for (int k = 0; k < 6; ++k) {
        const float hz = baseHz * kRatios[k] * (1.0f + 0.02f * rng_.Signed());
        // Higher partials are quieter and die sooner: the sixth has a quarter of the gain and
        // decays 3.5 times as fast.
        const float partDecay = decay / (1.0f + 0.5f * static_cast<float>(k));
        const float gain = amplitude / (1.0f + 0.6f * static_cast<float>(k));
        const float phase0 = rng_.Value();
        for (std::size_t i = first; i < s.size(); ++i) {
            const float t = static_cast<float>(i - first) / static_cast<float>(rate_);
            // After eight time constants less than 0.04% is left, so the rest is skipped.
            if (t > partDecay * 8) break;
            s[i] += gain * std::exp(-t / partDecay) * std::sin(kTwoPi * (phase0 + hz * t));
        }
    }
}

void Synth::Mix(std::vector<float>& into, const std::vector<float>& from, float gain, std::size_t offset) {
    for (std::size_t i = 0; i < from.size() && offset + i < into.size(); ++i) into[offset + i] += gain * from[i];
}

void Synth::Normalise(std::vector<float>& s, float peak) {
    float most = 0;
    for (float v : s) most = std::max(most, std::fabs(v));
    // A silent buffer stays as it is, as there is no peak to divide by.
    if (most <= 0) return;
    for (float& v : s) v *= peak / most;
}

void Synth::Declick(std::vector<float>& s, float seconds) const {
    // At most half the buffer, so the two fades never overlap in a very short clip.
    const auto n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * static_cast<float>(rate_)));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

std::vector<std::uint8_t> Synth::EncodeWav(const std::vector<float>& samples, int rate) {
    std::vector<std::uint8_t> out;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 of header minus 8 gives 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float v : samples) {
        // Clamping first keeps louder input from wrapping round in 16 bits; -1 becomes -32767, so
        // both signs share one scale.
        const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(q));
    }
    return out;
}

}  // namespace contentgen

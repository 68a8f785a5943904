#pragma once

#include <cstdint>
#include <vector>

#include "tools/contentgen/Rng.h"

namespace contentgen {

// Sound building blocks over float samples (-1..1) at one rate: noise, filters, envelopes, partials.
class Synth {
public:
    explicit Synth(int rate, std::uint64_t seed) : rate_(rate), rng_(seed) {}

    int rate() const { return rate_; }
    std::vector<float> Silence(float seconds) const;
    std::vector<float> WhiteNoise(float seconds);

    // Filters with a cutoff per sample (Hz), so sweeps are one call.
    template <class Cutoff>
    static void LowPass(std::vector<float>& s, int rate, Cutoff cutoff);
    template <class Cutoff>
    static void HighPass(std::vector<float>& s, int rate, Cutoff cutoff);
    // A resonant band pass (state-variable filter); q about 0.5..10.
    template <class Centre>
    static void BandPass(std::vector<float>& s, int rate, Centre centre, float q);

    // A decaying sine with a pitch sweep from one frequency to another (exponential glide).
    void AddSweep(std::vector<float>& s, float start, float seconds, float fromHz, float toHz, float amplitude, float decay) const;
    // A struck metal body: inharmonic partials, each decaying on its own.
    void AddMetal(std::vector<float>& s, float start, float baseHz, float amplitude, float decay);

    // out[i] *= envelope(t), t in seconds.
    template <class Envelope>
    void Shape(std::vector<float>& s, Envelope envelope) const;
    static void Mix(std::vector<float>& into, const std::vector<float>& from, float gain, std::size_t offset = 0);
    // Scales to the given peak (a little under full scale, so nothing ever clips).
    static void Normalise(std::vector<float>& s, float peak);
    // Fades the first and last milliseconds to zero, so a clip starts and ends without a click.
    void Declick(std::vector<float>& s, float seconds) const;

    static std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate);  // 16-bit mono PCM

private:
    int rate_;
    Rng rng_;
};

}  // namespace contentgen

#include "tools/contentgen/SynthFilters.inl"

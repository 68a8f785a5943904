/*
 * Builds short clips from filtered noise, gliding sines and metal partials, then writes them as
 * WAV files. Make picks a builder by the recipe's name, hands it a Synth seeded from that name,
 * and finishes the buffer: exact length, faded ends unless it loops, final peak. Each builder
 * draws its noise from that one Synth's random stream, so adding or moving a noise or metal call
 * changes what the later calls in the same sound get. Levels inside a builder matter only relative
 * to each other, because the last Normalise rescales the sum.
 */
#include "tools/contentgen/Sounds.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "tools/contentgen/Synth.h"

namespace contentgen {
namespace {

std::uint64_t SeedOf(const std::string& name) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a: each sound its own noise, the same every build
    // The cast keeps the hash the same whether char is signed or not.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

// A short bright burst of noise: the mechanical edge of a shot, a click or a clack.
void AddTransient(Synth& synth, std::vector<float>& s, float start, float seconds, float highPassHz, float amplitude) {
    std::vector<float> burst = synth.WhiteNoise(seconds);
    Synth::HighPass(burst, synth.rate(), [=](float) { return highPassHz; });
    // The fall scales with the burst's own length: exp(-1/0.3) leaves about 0.036 at its end, so
    // there is no hard cut.
    synth.Shape(burst, [=](float t) { return std::exp(-t / (seconds * 0.3f)); });
    Synth::Mix(s, burst, amplitude, static_cast<std::size_t>(start * static_cast<float>(synth.rate())));
}

// Noise gives the crack, a falling sine the body and a 4 ms transient the edge. The body's time
// constant is 1.5 times the noise's, so the low end outlasts the crack.
std::vector<float> Gun(Synth& synth, float seconds, float decay, float brightHz, float bodyFrom, float bodyTo, bool bright) {
    std::vector<float> s = synth.WhiteNoise(seconds);
    if (bright) {
        Synth::HighPass(s, synth.rate(), [](float) { return 700.0f; });
        Synth::BandPass(s, synth.rate(), [=](float t) { return brightHz * std::exp(-t * 8.0f) + 900.0f; }, 1.2f);
    } else {
        // With brightHz 6000 the cutoff starts at 6700 Hz, is near 2900 Hz after 0.03 s and
        // settles towards 700 Hz.
        Synth::LowPass(s, synth.rate(), [=](float t) { return brightHz * std::exp(-t / 0.03f) + 700.0f; });
    }
    synth.Shape(s, [=](float t) { return std::exp(-t / decay); });
    synth.AddSweep(s, 0, seconds, bodyFrom, bodyTo, 0.6f, decay * 1.5f);
    AddTransient(synth, s, 0, 0.004f, 3000, 0.8f);
    return s;
}

// A rising whoosh over a low rumble. The band centre climbs from 350 Hz towards 2950 Hz; the
// envelope opens in 50 ms, holds until 0.8 s, then falls to about 0.07 at 1.4 s.
std::vector<float> MissileLaunch(Synth& synth, float seconds) {
    std::vector<float> whoosh = synth.WhiteNoise(seconds);
    Synth::BandPass(whoosh, synth.rate(), [](float t) { return 350.0f + 2600.0f * (1.0f - std::exp(-t / 0.45f)); }, 1.4f);
    synth.Shape(whoosh, [](float t) {
        const float attack = std::min(1.0f, t / 0.05f);
        return attack * (t < 0.8f ? 1.0f : std::exp(-(t - 0.8f) / 0.22f));
    });
    std::vector<float> rumble = synth.WhiteNoise(seconds);
    Synth::LowPass(rumble, synth.rate(), [](float) { return 180.0f; });
    Synth::LowPass(rumble, synth.rate(), [](float) { return 260.0f; });
    synth.Shape(rumble, [](float t) { return std::min(1.0f, t / 0.02f) * std::exp(-t / 0.5f); });
    // Two low passes in a row leave the noise quiet; bringing its peak back to 1 makes the 0.7
    // below a real mixing level.
    Synth::Normalise(rumble, 1.0f);
    Synth::Mix(whoosh, rumble, 0.7f);
    synth.AddSweep(whoosh, 0, 0.3f, 110, 40, 0.8f, 0.07f);  // the motor's ignition
    AddTransient(synth, whoosh, 0, 0.006f, 1500, 0.6f);
    return whoosh;
}

std::vector<float> Blast(Synth& synth, float seconds, float cutoff, float cutoffFall, float decay, float thumpFrom,
                         float thumpTo) {
    std::vector<float> s = synth.WhiteNoise(seconds);
    Synth::LowPass(s, synth.rate(), [=](float t) { return cutoff * std::exp(-t / cutoffFall) + 120.0f; });
    Synth::LowPass(s, synth.rate(), [=](float t) { return cutoff * 1.5f * std::exp(-t / cutoffFall) + 200.0f; });
    // Done before the envelope, so the thump's 1.1 is set against noise of a known level whatever
    // the cutoff.
    Synth::Normalise(s, 1.0f);
    synth.Shape(s, [=](float t) { return std::min(1.0f, t / 0.004f) * std::exp(-t / decay); });
    synth.AddSweep(s, 0, seconds, thumpFrom, thumpTo, 1.1f, decay * 0.7f);
    // Crackle: debris and secondary pops in the first half.
    Rng pops(static_cast<std::uint64_t>(cutoff * 1000.0f + decay * 10.0f));
    // A pop is quieter the later it comes: in a 1.8 s blast one at 0.05 s has amplitude 0.32, one
    // at 0.95 s about 0.08. Times and lengths come from a generator seeded by the blast's
    // parameters, but the noise inside each pop still comes from synth.
    for (int i = 0; i < 28; ++i) {
        const float at = 0.05f + pops.Value() * seconds * 0.5f;
        AddTransient(synth, s, at, 0.006f + 0.01f * pops.Value(), 1200, 0.35f * std::exp(-at / (seconds * 0.35f)));
    }
    return s;
}

// The second blast is shorter by the 0.35 s it is delayed, so its tail ends with the buffer
// instead of being cut by Mix. Both are brought to peak 1 first, which makes 0.6 their true ratio.
std::vector<float> Explosion2(Synth& synth, float seconds) {
    std::vector<float> s = Blast(synth, seconds, 1800, 0.4f, 0.8f, 55, 22);
    std::vector<float> second = Blast(synth, seconds - 0.35f, 2600, 0.25f, 0.45f, 75, 30);
    Synth::Normalise(second, 1.0f);
    Synth::Normalise(s, 1.0f);
    Synth::Mix(s, second, 0.6f, static_cast<std::size_t>(0.35f * static_cast<float>(synth.rate())));
    return s;
}

std::vector<float> Hit(Synth& synth, float seconds, float baseHz, float decay, float clank) {
    std::vector<float> s = synth.Silence(seconds);
    synth.AddMetal(s, 0, baseHz, 0.7f, decay);
    synth.AddMetal(s, 0.004f, baseHz * 1.47f, 0.3f, decay * 0.6f);  // a second plate rattles with it
    AddTransient(synth, s, 0, 0.006f, 2500, clank);
    return s;
}

// Periodic over its whole length: tones are whole multiples of 1/length, and the noise is filtered
// round the loop (a pass over the buffer first, so the filters start in their end state).
std::vector<float> EngineLoop(Synth& synth, float seconds) {
    const int rate = synth.rate();
    std::vector<float> noise = synth.WhiteNoise(seconds);
    const std::size_t n = noise.size();
    std::vector<float> twice(noise);
    twice.insert(twice.end(), noise.begin(), noise.end());
    Synth::BandPass(twice, rate, [](float) { return 900.0f; }, 0.8f);
    Synth::LowPass(twice, rate, [](float) { return 1600.0f; });
    // Only the second copy is kept: its filters have already run through the whole noise once, so
    // the last sample leads into the first.
    std::vector<float> air(twice.begin() + static_cast<std::ptrdiff_t>(n), twice.end());
    Synth::Normalise(air, 0.35f);
    std::vector<float> rumbleTwice(noise);
    rumbleTwice.insert(rumbleTwice.end(), noise.begin(), noise.end());
    Synth::LowPass(rumbleTwice, rate, [](float) { return 90.0f; });
    Synth::LowPass(rumbleTwice, rate, [](float) { return 120.0f; });
    std::vector<float> rumble(rumbleTwice.begin() + static_cast<std::ptrdiff_t>(n), rumbleTwice.end());
    Synth::Normalise(rumble, 0.5f);
    std::vector<float> s(n, 0.0f);
    // A tone added here must make a whole number of cycles in the length, or the loop clicks: at 2
    // s the 3 Hz wobble makes 6, but at 2.25 s it would make 6.75.
    for (std::size_t i = 0; i < n; ++i) {
        // In double: the phases run to tens of thousands of radians.
        const double t = static_cast<double>(i) / static_cast<double>(rate);
        const double w = 6.283185307179586 * t;
        const float wobble = 0.5f + 0.5f * static_cast<float>(std::sin(w * 3.0));  // 3 Hz: six times round the loop
        // A turbine's whine with its harmonics, and the low drone of the exhaust (all multiples of 0.5 Hz).
        const double tone = 0.22 * std::sin(w * 1480.0) + 0.10 * std::sin(w * 2960.0) + 0.35 * std::sin(w * 55.0) +
                            0.25 * std::sin(w * 110.0 + 0.6) + 0.12 * std::sin(w * 165.0 + 1.3);
        s[i] = static_cast<float>(tone) * (0.85f + 0.15f * wobble) + air[i] * (0.8f + 0.2f * wobble) + rumble[i];
    }
    return s;
}

// The half-sine envelope starts and ends at zero, so a slide can be mixed in at any offset without
// a click.
std::vector<float> Slide(Synth& synth, float seconds, float fromHz, float toHz) {
    std::vector<float> s = synth.WhiteNoise(seconds);
    Synth::BandPass(s, synth.rate(), [=](float t) { return fromHz + (toHz - fromHz) * t / seconds; }, 3.0f);
    synth.Shape(s, [=](float t) { return std::sin(3.14159265f * std::min(1.0f, t / seconds)); });
    Synth::Normalise(s, 0.35f);
    return s;
}

std::vector<float> ReloadStart(Synth& synth, float seconds) {
    std::vector<float> s = synth.Silence(seconds);
    synth.AddMetal(s, 0, 1800, 0.5f, 0.012f);
    AddTransient(synth, s, 0, 0.004f, 3000, 0.6f);
    // The slide runs from 0.08 s to 0.32 s, just before the clack at 0.34 s. Make gives the synth
    // this same kRate, so the offset agrees with the times in seconds around it.
    Synth::Mix(s, Slide(synth, 0.24f, 3000, 1500), 1.0f, static_cast<std::size_t>(0.08f * Sounds::kRate));
    synth.AddMetal(s, 0.34f, 1400, 0.6f, 0.015f);
    AddTransient(synth, s, 0.34f, 0.004f, 2500, 0.7f);
    return s;
}

std::vector<float> ReloadEnd(Synth& synth, float seconds) {
    std::vector<float> s = synth.Silence(seconds);
    Synth::Mix(s, Slide(synth, 0.15f, 1500, 3200), 1.0f);
    // Metal, thud and noise share one start, 20 ms after the slide ends, so they are heard as a
    // single clack.
    synth.AddMetal(s, 0.17f, 900, 0.7f, 0.03f);
    synth.AddSweep(s, 0.17f, 0.1f, 160, 80, 0.6f, 0.03f);
    AddTransient(synth, s, 0.17f, 0.008f, 1800, 0.9f);
    return s;
}

std::vector<float> Click(Synth& synth, float seconds, float fromHz, float toHz, float decay, float noiseHz) {
    std::vector<float> s = synth.Silence(seconds);
    synth.AddSweep(s, 0, seconds, fromHz, toHz, 1.0f, decay);
    std::vector<float> tick = synth.WhiteNoise(0.01f);
    Synth::BandPass(tick, synth.rate(), [=](float) { return noiseHz; }, 2.0f);
    // Down to exp(-5), under 0.01, by the end of the 10 ms tick.
    synth.Shape(tick, [](float t) { return std::exp(-t / 0.002f); });
    Synth::Normalise(tick, 0.5f);
    Synth::Mix(s, tick, 1.0f);
    return s;
}

}  // namespace

// Each name needs an entry in Make's table, or Make throws. It is also the file name and the noise
// seed, so a rename changes the sound itself.
const std::vector<Sounds::Recipe>& Sounds::All() {
    static const std::vector<Recipe> recipes = {
        {"gun_1", 0.16f, false},       {"gun_2", 0.12f, false},     {"missile_launch", 1.4f, false},
        {"explosion_1", 1.8f, false},  {"explosion_2", 2.6f, false}, {"hit_1", 0.35f, false},
        {"hit_2", 0.45f, false},       {"hit_3", 0.3f, false},       {"engine_loop", 2.0f, true},
        {"reload_start", 0.45f, false}, {"reload_end", 0.35f, false}, {"ui_click", 0.06f, false},
        {"key_press", 0.05f, false},
    };
    return recipes;
}

std::vector<float> Sounds::Make(const Recipe& recipe) {
    // A new Synth for each sound keeps it independent of the others: adding or reordering recipes
    // leaves the existing clips as they were.
    Synth synth(kRate, SeedOf(recipe.name));
    const float d = recipe.seconds;
    static const std::map<std::string, std::function<std::vector<float>(Synth&, float)>> makers = {
        {"gun_1", [](Synth& s, float t) { return Gun(s, t, 0.03f, 6000, 150, 55, false); }},
        {"gun_2", [](Synth& s, float t) { return Gun(s, t, 0.02f, 3000, 220, 90, true); }},
        {"missile_launch", MissileLaunch},
        {"explosion_1", [](Synth& s, float t) { return Blast(s, t, 3000, 0.25f, 0.45f, 70, 28); }},
        {"explosion_2", Explosion2},
        {"hit_1", [](Synth& s, float t) { return Hit(s, t, 620, 0.09f, 0.5f); }},
        {"hit_2", [](Synth& s, float t) { return Hit(s, t, 430, 0.12f, 0.4f); }},
        {"hit_3", [](Synth& s, float t) { return Hit(s, t, 880, 0.06f, 0.8f); }},
        {"engine_loop", EngineLoop},
        {"reload_start", ReloadStart},
        {"reload_end", ReloadEnd},
        {"ui_click", [](Synth& s, float t) { return Click(s, t, 2200, 1600, 0.012f, 5000); }},
        {"key_press", [](Synth& s, float t) { return Click(s, t, 1100, 900, 0.008f, 3500); }},
    };
    const auto maker = makers.find(recipe.name);
    if (maker == makers.end()) throw std::runtime_error("no sound recipe named " + recipe.name);
    std::vector<float> s = maker->second(synth, d);
    // Cuts or pads with silence to the exact sample count: 0.06 s gives 1323.
    s.resize(static_cast<std::size_t>(std::lround(d * static_cast<float>(kRate))), 0.0f);
    // A loop keeps its ends, since a fade there would be heard as a dip at each repeat. Fading
    // before Normalise keeps the final peak exact even when the loudest sample lies in the faded
    // part.
    if (!recipe.loop) synth.Declick(s, 0.002f);
    Synth::Normalise(s, kPeak);
    return s;
}

int Sounds::WriteAll(const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder / "sounds";
    std::filesystem::create_directories(dir);
    for (const Recipe& recipe : All()) {
        const std::vector<std::uint8_t> bytes = Synth::EncodeWav(Make(recipe), kRate);
        const std::filesystem::path file = dir / (recipe.name + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Covers a file that failed to open too, as writing to it leaves the stream failed. Files
        // written before the throw remain.
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }
    return static_cast<int>(All().size());
}

}  // namespace contentgen

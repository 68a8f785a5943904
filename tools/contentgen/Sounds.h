#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contentgen {

// The game's synthesised sounds: guns, missile launch, explosions, metal hits, the engine loop,
// reloading and interface clicks. Written as sounds/NAME.wav (16-bit mono PCM), used in scenes as
// "sounds/NAME.wav".
class Sounds {
public:
    struct Recipe {
        std::string name;
        float seconds;
        bool loop;  // made to repeat seamlessly
    };

    static constexpr int kRate = 22050;
    static constexpr float kPeak = 0.89f;  // about -1 dB: loud, never clipped

    static const std::vector<Recipe>& All();
    static std::vector<float> Make(const Recipe& recipe);  // kRate samples, peak kPeak
    static int WriteAll(const std::filesystem::path& folder);
};

}  // namespace contentgen

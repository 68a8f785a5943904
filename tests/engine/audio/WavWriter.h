#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_tests {

// Real WAV bytes, written the way sound tools write them.
struct WavFormat {
    int channels = 1;
    int frequency = 8000;
    int bits = 16;
    int frames = 800;              // 0.1 s at 8 kHz
    std::uint16_t format = 1;      // 1 PCM, 3 float, 0xFFFE extensible
    bool extraChunkFirst = false;  // an odd-sized "LIST" chunk before "fmt "
};

std::string WavBytes(const WavFormat& wav);
// The same file cut short: keeps the first bytes only.
std::string Truncated(const std::string& bytes, std::size_t keep);

}  // namespace audio_tests

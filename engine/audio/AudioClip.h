#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A decoded sound, shared by every source that plays it: 16-bit samples, interleaved by channel.
// A clip that could not be read is silent (no samples, length 0) and plays as a voice that ends at once.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Loading: content clips come through the resource cache ("sounds/gun.wav", ClipLoader.h).
    // PCM WAV, 8 or 16 bit, mono or stereo, any rate. Anything else: one log line naming the file, a silent clip.
    static std::shared_ptr<AudioClip> FromWavFile(const std::filesystem::path& file, std::string name);
    // The same from bytes in memory; nullptr with why set when they are no usable WAV.
    static std::shared_ptr<AudioClip> FromWavBytes(const std::vector<unsigned char>& bytes, std::string name,
                                                   std::string& why);
    static std::shared_ptr<AudioClip> Silent(std::string name);

    static constexpr std::size_t kMaxFileBytes = 64u << 20;  // 25 minutes of 22 kHz mono 16-bit sound

    // Queries
    const std::string& name() const { return name_; }  // the content name, or the file for clips read directly
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // frames per second
    int frames() const { return static_cast<int>(samples_.size()) / channels_; }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(frequency_); }  // seconds
    bool IsSilent() const { return samples_.empty(); }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    int frequency_;
};

}  // namespace engine

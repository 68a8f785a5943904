/*
 * Turns the bytes of a WAV file into 16-bit interleaved samples, or into a silent clip when that
 * fails. FromWavFile reads the file, FromWavBytes builds a clip from the bytes, and DecodeWav
 * walks the chunks and does the checking. A failure travels back as text in why, and only
 * FromWavFile logs it and falls back to silence. The constructor makes sure that a clip holds
 * whole frames of one or two channels at a positive rate, which the divisions in frames() and
 * length() rely on.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <optional>

#include "engine/assets/FileBytes.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

// Used wherever no usable rate is given, so that length() never divides by zero; a clip without
// samples still has length 0.
constexpr int kSilentFrequency = 44100;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

struct Decoded {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int frequency = 0;
};

// Little-endian, read byte by byte, so neither the host's byte order nor the alignment of p
// matters: 0x44 0xAC gives 0xAC44, or 44100. The caller checks that the bytes are there.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// RIFF/WAVE with a fmt chunk before its data chunk; other chunks are skipped. why says what is wrong.
std::optional<Decoded> DecodeWav(const std::vector<unsigned char>& bytes, std::string& why) {
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        why = "not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    Decoded out;
    int bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (true) {
        // A chunk opens with a four-letter id and a 32-bit length. at grows by at least these 8
        // bytes per round, so a buffer without a data chunk ends the walk here.
        if (at + 8 > size) {
            why = haveFormat ? "truncated: no data chunk" : "truncated: no fmt chunk";
            return std::nullopt;
        }
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t length = U32(chunk + 4);
        const std::size_t body = at + 8;
        // at + 8 <= size holds by now, so size - body cannot wrap. Comparing this way round also
        // avoids the sum body + length, which could overflow where size_t has 32 bits.
        if (length > size - body) {
            why = "truncated: the '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' chunk claims " +
                  std::to_string(length) + " bytes, " + std::to_string(size - body) + " are there";
            return std::nullopt;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                why = "the fmt chunk is too short";
                return std::nullopt;
            }
            const unsigned char* f = bytes.data() + body;
            std::uint16_t format = U16(f);
            // Offset 24 plus two bytes makes the 26. A shorter chunk keeps the extensible code and
            // is refused below as not PCM.
            if (format == kFormatExtensible && length >= 26) format = U16(f + 24);  // the sub-format's first two bytes
            out.channels = U16(f + 2);
            const std::uint32_t rate = U32(f + 4);
            bits = U16(f + 14);
            if (format != kFormatPcm) {
                why = "not PCM (format " + std::to_string(format) + ")";
                return std::nullopt;
            }
            if (out.channels != 1 && out.channels != 2) {
                why = std::to_string(out.channels) + " channels (mono or stereo only)";
                return std::nullopt;
            }
            if (bits != 8 && bits != 16) {
                why = std::to_string(bits) + "-bit samples (8 or 16 only)";
                return std::nullopt;
            }
            if (rate == 0 || rate > 768000) {
                why = "a sample rate of " + std::to_string(rate);
                return std::nullopt;
            }
            out.frequency = static_cast<int>(rate);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format, channels and bits are still 0 and the divisions below would be by
            // zero.
            if (!haveFormat) {
                why = "the data chunk comes before the fmt chunk";
                return std::nullopt;
            }
            // 1, 2 or 4 after the checks above. 16-bit stereo gives 2 * 2 = 4, so 10 bytes of data
            // are refused: 2 would be left over.
            const std::size_t frameBytes = static_cast<std::size_t>(out.channels) * static_cast<std::size_t>(bits / 8);
            if (length % frameBytes != 0) {
                why = "truncated: the data ends inside a sample frame";
                return std::nullopt;
            }
            const unsigned char* data = bytes.data() + body;
            const std::size_t count = length / static_cast<std::size_t>(bits / 8);
            out.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // 8-bit WAV samples are unsigned around 128 and get scaled to the signed 16-bit
                // range: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
                out.samples[i] = bits == 8 ? static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256)
                                           : static_cast<std::int16_t>(U16(data + 2 * i));
            }
            // The first data chunk ends the walk; chunks behind it are not read.
            return out;
        }
        // A chunk of 5 bytes puts the next header 6 bytes after body. If the pad byte is missing
        // at the end of the file, the check at the top of the loop catches it.
        at = body + length + (length & 1u);  // chunks are padded to an even size
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels == 2 ? 2 : 1),
      frequency_(frequency > 0 ? frequency : kSilentFrequency) {
    // Cuts a partial last frame: 7 stereo samples become 6. It divides by the corrected channels_,
    // which is 1 or 2, not by the argument.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<std::int16_t>{}, 1, kSilentFrequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::filesystem::path& file, std::string name) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (!FileBytes::Read(file, kMaxFileBytes, bytes, why)) {
        Debug::LogWarning("Audio: cannot read the sound file ", file.string(), " (", why, "); using a silent clip");
        return Silent(std::move(name));
    }
    // name is copied here, not moved, because the silent clip below still needs it when decoding
    // fails.
    std::shared_ptr<AudioClip> clip = FromWavBytes(bytes, name, why);
    if (!clip) {
        Debug::LogWarning("Audio: the sound file ", file.string(), " is unusable (", why, "); using a silent clip");
        return Silent(std::move(name));
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(const std::vector<unsigned char>& bytes, std::string name,
                                                   std::string& why) {
    std::optional<Decoded> decoded = DecodeWav(bytes, why);
    if (!decoded) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), std::move(decoded->samples), decoded->channels,
                                       decoded->frequency);
}

}  // namespace engine

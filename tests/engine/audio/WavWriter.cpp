/*
 * Builds a RIFF/WAVE file in memory from a WavFormat. The fmt and data payloads are made first
 * because their sizes are written in front of them; body then joins the chunks and supplies the
 * size that follows RIFF.
 */
#include "tests/engine/audio/WavWriter.h"

namespace audio_tests {
namespace {

void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& out, std::uint32_t v) {
    // The low half goes first, so 0x12345678 comes out as 78 56 34 12.
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

}  // namespace

std::string WavBytes(const WavFormat& wav) {
    const int bytesPerSample = wav.bits / 8;
    std::string fmt;
    Put16(fmt, wav.format);
    Put16(fmt, static_cast<std::uint32_t>(wav.channels));
    Put32(fmt, static_cast<std::uint32_t>(wav.frequency));
    Put32(fmt, static_cast<std::uint32_t>(wav.frequency * wav.channels * bytesPerSample));
    Put16(fmt, static_cast<std::uint32_t>(wav.channels * bytesPerSample));
    Put16(fmt, static_cast<std::uint32_t>(wav.bits));
    if (wav.format == 0xFFFE) {
        // Counts the bytes after this field, 2 + 4 + 2 + 14, which makes fmt 40 bytes long instead
        // of 16.
        Put16(fmt, 22);
        Put16(fmt, static_cast<std::uint32_t>(wav.bits));
        Put32(fmt, wav.channels == 2 ? 3u : 4u);
        Put16(fmt, 1);  // KSDATAFORMAT_SUBTYPE_PCM starts 0x0001
        // The literal holds zero bytes, so without the explicit length append would stop at the
        // first one.
        fmt.append("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    }
    // A ramp: sample i of channel c is i * 7 + c, in the sample width.
    std::string data;
    for (int i = 0; i < wav.frames; ++i) {
        for (int c = 0; c < wav.channels; ++c) {
            const int v = i * 7 + c;
            if (bytesPerSample == 1) {
                data.push_back(static_cast<char>(v & 0xff));
            } else {
                for (int b = 0; b < bytesPerSample; ++b) data.push_back(static_cast<char>((v >> (8 * b)) & 0xff));
            }
        }
    }
    std::string body = "WAVE";
    if (wav.extraChunkFirst) {
        body += "LIST";
        // The size leaves out the pad byte, so a reader has to skip 4 bytes to reach the next
        // chunk.
        Put32(body, 3);
        body += "abc";
        body.push_back('\0');  // pad byte
    }
    body += "fmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    Put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    // With the default format body is 4 + 24 + 1608 = 1636 bytes and the file 1644.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

// A keep beyond the end returns everything. The sizes in the headers still describe the whole
// file.
std::string Truncated(const std::string& bytes, std::size_t keep) { return bytes.substr(0, keep); }

}  // namespace audio_tests

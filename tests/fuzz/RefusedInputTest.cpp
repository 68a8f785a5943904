/*
 * Feeds damaged image, heightmap and sound files to their decoders and checks that each is refused
 * with a message naming the cause. The inputs are read from the corpus folder set at build time by
 * CONTRAIL_FUZZ_CORPUS. A final round trip shows that a well-formed PNG still gets through.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Heightmap.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ImageFile.h"

namespace {

namespace fs = std::filesystem;

// Reads a whole file in binary mode, so no byte is translated. The check is an EXPECT because an
// ASSERT cannot be used in a function that returns a value; if the file does not open, the test is
// marked as failed and goes on with no bytes.
std::vector<unsigned char> Corpus(const std::string& relative) {
    std::ifstream in(fs::path(CONTRAIL_FUZZ_CORPUS) / relative, std::ios::binary);
    EXPECT_TRUE(in) << relative;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Refusal {
    const char* input;  // under the corpus folder
    const char* why;    // what the message must say
};

// Found inputs that must be refused before a byte of pixels is allocated or read, with a reason a modder can act on.
TEST(RefusedInput, ImagesAreRefusedWithTheirReason) {
    const std::vector<Refusal> cases = {
        {"image/tga-claiming-a-huge-size.tga", "not a PNG image (only PNG is read)"},
        {"image/png-claiming-a-huge-size.png", "a 100000 x 100000 image (at most 8192 pixels a side)"},
        {"image/png-41-bytes.png", "a broken PNG image"},
        {"image/png-cut-short.png", "a broken PNG image"},
        {"image/chunk-longer-than-the-file.png",
         "a broken PNG image: the 'zTXt' chunk at byte 33 claims 1883789683 bytes, 4 are left"},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.input);
        const std::vector<unsigned char> bytes = Corpus(refusal.input);
        std::vector<std::uint8_t> pixels;
        std::string why;
        int width = 0, height = 0;
        // The 4 asks for RGBA output. At that size the 100000 x 100000 image would take 40 billion
        // bytes, so its claim has to be refused before the buffer is made.
        EXPECT_FALSE(engine::ImageFile::DecodePng(bytes.data(), bytes.size(), 4, width, height, pixels, why));
        EXPECT_NE(why.find(refusal.why), std::string::npos) << why;
        EXPECT_TRUE(pixels.empty());
    }
}

TEST(RefusedInput, HeightmapsAndSoundsAreRefusedWithTheirReason) {
    struct Case {
        const char* input;
        bool sound;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"heightmap/four-bytes.pgm", false, "a broken PGM header"},
        {"heightmap/claims-the-largest.pgm", false, "truncated: 33570818 sample bytes expected, 2 are there"},
        {"wav/chunk-longer-than-the-file.wav", true, "truncated: the 'fmt ' chunk claims 4294967295 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string why;
        // Both decoders return null on refusal. Comparing inside each branch gives the two
        // unrelated pointer types a common bool.
        const bool read = c.sound ? engine::AudioClip::FromWavBytes(Corpus(c.input), "x", why) != nullptr
                                  : engine::Heightmap::FromPgmBytes(Corpus(c.input), "x", why) != nullptr;
        EXPECT_FALSE(read);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(RefusedInput, AGoodPngStillDecodes) {
    engine::RgbImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<std::uint8_t> png = engine::ImageFile::EncodePng(image);
    std::vector<std::uint8_t> rgba;
    std::string why;
    int width = 0, height = 0;
    ASSERT_TRUE(engine::ImageFile::DecodePng(png.data(), png.size(), 4, width, height, rgba, why)) << why;
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    ASSERT_EQ(rgba.size(), 24u);
    // Three pixels of 4 bytes make a row, so byte 12 starts the second row. Its source pixel is 1,
    // 2, 3, and the decoder adds an opaque alpha of 255.
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + 12, rgba.begin() + 16),
              (std::vector<std::uint8_t>{1, 2, 3, 255}));
}

}  // namespace

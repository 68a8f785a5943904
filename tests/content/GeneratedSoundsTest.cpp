// The generated sounds, read back through the engine's clip loader from the build's generated content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLoader.h"
#include "tests/support/TestWorld.h"
#include "tools/contentgen/Sounds.h"

namespace {

using contentgen::Sounds;
using testing_support::TestWorld;

TEST(GeneratedSounds, LoadAsSoundNamesWithTheirLengthAndNoClipping) {
    TestWorld world;  // the project's content/, with the generated content behind it
    ASSERT_FALSE(Sounds::All().empty());
    for (const Sounds::Recipe& recipe : Sounds::All()) {
        SCOPED_TRACE(recipe.name);
        const auto clip = engine::ResourceCache::Get<engine::AudioClip>("sounds/" + recipe.name + ".wav");
        ASSERT_FALSE(clip->IsSilent());
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), Sounds::kRate);
        EXPECT_EQ(clip->frames(), static_cast<int>(std::lround(recipe.seconds * Sounds::kRate)));
        EXPECT_LE(clip->length(), 3.0f);  // short: one-shots and one loop
        int peak = 0;
        for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Loud, and never at full scale, where a clipped wave would sit.
        EXPECT_NEAR(peak, std::lround(Sounds::kPeak * 32767.0f), 1);
        EXPECT_LT(peak, 32767);
    }
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST(GeneratedSounds, OneShotsStartAndEndAtRestAndTheEngineLoopHasNoSeam) {
    TestWorld world;
    for (const Sounds::Recipe& recipe : Sounds::All()) {
        SCOPED_TRACE(recipe.name);
        const std::vector<std::int16_t>& s =
            engine::ResourceCache::Get<engine::AudioClip>("sounds/" + recipe.name + ".wav")->samples();
        ASSERT_GT(s.size(), 2u);
        if (!recipe.loop) {
            // No click when a shot starts or stops.
            EXPECT_LE(std::abs(static_cast<int>(s.front())), 1);
            EXPECT_LE(std::abs(static_cast<int>(s.back())), 1);
            continue;
        }
        // Round the loop, the step from the last sample to the first is like any other step.
        double meanStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) meanStep += std::abs(static_cast<double>(s[i]) - s[i - 1]);
        meanStep /= static_cast<double>(s.size() - 1);
        const double seam = std::abs(static_cast<double>(s.front()) - s.back());
        EXPECT_LT(seam, 3.0 * meanStep);
        // And the loop is not a silent one that passes trivially.
        EXPECT_GT(meanStep, 50.0);
    }
}

}  // namespace

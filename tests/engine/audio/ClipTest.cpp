/*
 * Turns sound files on disk into clips and checks the outcome from three sides: the decoded
 * samples, the log, and the sources that use the clip. A case hands WAV bytes or scene JSON to an
 * AudioWorld, which writes them into its own content folder and loads an empty scene; the case
 * then asks the resource cache for a clip or loads a second scene. A sound file that can't be
 * decoded still yields a clip, silent and cached, whereas a bad clip value in a scene makes the
 * scene load fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioFixture.h"

using audio_tests::AudioWorld;
using audio_tests::WavBytes;
using audio_tests::WavFormat;

namespace {

// One WAV layout the loader must accept, with the first two samples it must decode to.
struct GoodWav {
    const char* what;
    WavFormat wav;
    // Eight-bit input is widened by (byte - 128) * 256: byte 0 gives -32768 and byte 7 gives -121
    // * 256 = -30976. Samples are interleaved, so in stereo the second one is channel 1 of frame
    // 0: byte 1, or -127 * 256 = -32512.
    int firstSample;  // what the ramp's first samples decode to, as 16-bit
    int secondSample;
};

class GoodWavFiles : public ::testing::TestWithParam<GoodWav> {};

TEST_P(GoodWavFiles, DecodeToSixteenBitFramesAtTheirRate) {
    const GoodWav& c = GetParam();
    // Passing a file list drops the default sounds, so clip.wav is the one sound in this world.
    AudioWorld w(engine::AudioSystem::Output::Null, {{"sounds/clip.wav", WavBytes(c.wav)}});
    const auto clip = w.Clip("sounds/clip.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "sounds/clip.wav");
    EXPECT_EQ(clip->channels(), c.wav.channels);
    EXPECT_EQ(clip->frequency(), c.wav.frequency);
    EXPECT_EQ(clip->frames(), c.wav.frames);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.wav.frames) / static_cast<float>(c.wav.frequency));
    // An ASSERT, because the next two checks index the samples and must not run on a shorter clip.
    ASSERT_GE(clip->samples().size(), 2u);
    EXPECT_EQ(clip->samples()[0], c.firstSample);
    EXPECT_EQ(clip->samples()[1], c.secondSample);
    // gtest evaluates the streamed text on failure alone, and by then the log holds at least the
    // matching line, so front() has something to return.
    EXPECT_FALSE(w.world().log().Contains("Audio:")) << w.world().log().Lines().front();
}

// The ramp writes i * 7 + channel: 8-bit samples are unsigned around 128, 16-bit signed.
INSTANTIATE_TEST_SUITE_P(
    Formats, GoodWavFiles,
    ::testing::Values(
        GoodWav{"mono16", {.channels = 1, .frequency = 8000, .bits = 16, .frames = 10}, 0, 7},
        GoodWav{"stereo16", {.channels = 2, .frequency = 44100, .bits = 16, .frames = 10}, 0, 1},
        GoodWav{"mono8", {.channels = 1, .frequency = 11025, .bits = 8, .frames = 10}, -32768, -30976},
        GoodWav{"stereo8", {.channels = 2, .frequency = 22050, .bits = 8, .frames = 10}, -32768, -32512},
        GoodWav{"oddRate", {.channels = 1, .frequency = 12345, .bits = 16, .frames = 3}, 0, 7},
        GoodWav{"extensible", {.channels = 2, .frequency = 48000, .bits = 16, .frames = 4, .format = 0xFFFE}, 0, 1},
        GoodWav{"chunkBeforeFmt",
                {.channels = 1, .frequency = 8000, .bits = 16, .frames = 5, .extraChunkFirst = true},
                0,
                7}),
    [](const auto& info) { return std::string(info.param.what); });

struct BadWav {
    // Becomes the suffix of the test's name, so it must be unique within the list and made of
    // letters and digits.
    const char* what;
    std::string bytes;
    const char* reason;  // part of the log line
};

class BadWavFiles : public ::testing::TestWithParam<BadWav> {};

TEST_P(BadWavFiles, GiveOneLogLineNamingTheFileAndASilentClipThatPlaysWithoutHarm) {
    const BadWav& c = GetParam();
    AudioWorld w(engine::AudioSystem::Output::Null, {{"sounds/bad.wav", c.bytes}});
    const auto clip = w.Clip("sounds/bad.wav");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsSilent());
    EXPECT_EQ(clip->length(), 0.0f);
    // Exactly one line: a loader that reported the same fault at two levels would count 2 and
    // fail.
    ASSERT_EQ(w.world().log().Count("Audio:"), 1) << c.what;
    EXPECT_TRUE(w.world().log().Contains("sounds/bad.wav")) << w.world().log().Lines().back();
    EXPECT_TRUE(w.world().log().Contains(c.reason)) << w.world().log().Lines().back();

    // Loading it again is the same clip, without a second line; playing it ends at once.
    EXPECT_EQ(w.Clip("sounds/bad.wav"), clip);
    w.AddListener();
    auto* source = w.AddSource("Gun");
    source->PlayOneShot(clip);
    // A clip of length 0 has nothing left to play, so two frames are enough for its voice to be
    // gone. The log is counted again afterwards because playback must not add a complaint of its
    // own.
    w.world().Step(2);
    EXPECT_EQ(w.audio().voiceCount(), 0);
    EXPECT_EQ(w.world().log().Count("Audio:"), 1);
}

// Source of the truncated cases: 100 mono 16-bit frames, so 200 data bytes. Keeping 12 bytes
// leaves the RIFF header alone, and 30 ends inside the fmt chunk that follows it. Taking 51 off
// the end leaves 149 data bytes, an odd number, so the cut also splits a sample.
const std::string kGood = WavBytes({.channels = 1, .frequency = 8000, .bits = 16, .frames = 100});

INSTANTIATE_TEST_SUITE_P(Files, BadWavFiles,
                         ::testing::Values(BadWav{"empty", "", "not a WAV file"},
                                           BadWav{"text", "this is not a sound at all", "not a WAV file"},
                                           BadWav{"headerOnly", audio_tests::Truncated(kGood, 12), "truncated"},
                                           BadWav{"cutInFmt", audio_tests::Truncated(kGood, 30), "truncated"},
                                           BadWav{"cutInData", audio_tests::Truncated(kGood, kGood.size() - 51),
                                                  "truncated"},
                                           BadWav{"float", WavBytes({.bits = 32, .frames = 4, .format = 3}), "not PCM"},
                                           BadWav{"24bit", WavBytes({.bits = 24, .frames = 4}), "24-bit"},
                                           BadWav{"sixChannels", WavBytes({.channels = 6, .frames = 4}), "6 channels"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Three bad names give three silent clips and three log lines, two of which reject the name itself
// before any file is looked for under it. Asking for one of them again must be answered from the
// cache, which keeps failures as well as successes.
TEST(ClipNames, AMissingFileOrANameLeavingContentGivesASilentClipAndOneLine) {
    AudioWorld w;
    EXPECT_TRUE(w.Clip("sounds/nowhere.wav")->IsSilent());
    EXPECT_TRUE(w.world().log().Contains("content/sounds/nowhere.wav: no such file"));
    EXPECT_TRUE(w.Clip("../outside")->IsSilent());
    EXPECT_TRUE(w.Clip("/etc/passwd")->IsSilent());
    EXPECT_EQ(w.world().log().Count("not a name under content/"), 2);
    EXPECT_EQ(w.world().log().Count("using a silent clip"), 3);
    EXPECT_TRUE(w.Clip("/etc/passwd")->IsSilent());  // remembered: no second line
    EXPECT_EQ(w.world().log().Count("using a silent clip"), 3);
}

// The fixture writes its own build.json first and the given files after it, so the entry here
// overwrites that one and makes Radio loadable. Empty has to stay in the list, since the
// AudioWorld constructor loads it. The default sounds are added back because a given list replaces
// them.
std::vector<std::pair<std::string, std::string>> WithScene(const std::string& sceneJson) {
    auto files = AudioWorld::DefaultSounds();
    files.emplace_back("build.json", R"({"scenes": ["Empty", "Radio"]})");
    files.emplace_back("scenes/Radio.json", sceneJson);
    return files;
}

// Scene files name clips by their file under the content folders.
TEST(ClipFields, ASceneSourceWithAClipPlaysOnAwakeWithItsFields) {
    AudioWorld w(engine::AudioSystem::Output::Null, WithScene(R"({"objects": [
        {"name": "Ear", "components": [{"type": "AudioListener"}]},
        {"name": "Radio", "transform": {"position": [0, 0, 4]}, "components": [
          {"type": "AudioSource", "clip": "sounds/half.wav", "loop": true, "volume": 0.5, "spatial": true,
           "minDistance": 2, "maxDistance": 100, "rolloff": "Linear", "pitch": 1.5}]}]})"));
    // No Step follows: the voice must already exist when LoadScene returns. The JSON leaves
    // play-on-awake unset, so this also pins its default as on.
    ASSERT_TRUE(w.world().LoadScene("Radio")) << w.world().scenes().lastError();
    const auto voices = w.Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip->name(), "sounds/half.wav");
    EXPECT_TRUE(voices[0].loop);
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_EQ(voices[0].position, engine::Vector3(0, 0, 4));
    // Linear from 2 to 100 m: 4 m is 2/98 of the way; half volume.
    EXPECT_NEAR(voices[0].gain, 0.5f * (1.0f - 2.0f / 98.0f), 1e-5f);
    const auto* source = engine::GameObject::Find("Radio")->GetComponent<engine::AudioSource>();
    EXPECT_EQ(source->pitch(), 1.5f);
    EXPECT_EQ(source->rolloff(), engine::AudioRolloff::Linear);
}

struct BadField {
    const char* what;
    // Raw JSON text spliced into the scene, so a string value carries its own quotes.
    const char* clip;
    const char* expected;
};

class BadClipFields : public ::testing::TestWithParam<BadField> {};

TEST_P(BadClipFields, AreLoadErrorsNamingThePlace) {
    const BadField& c = GetParam();
    AudioWorld w(
        engine::AudioSystem::Output::Null,
        WithScene(std::string(R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "clip": )") +
                  c.clip + "}]}]}"));
    EXPECT_FALSE(w.world().LoadScene("Radio"));
    // Matches a leading part of the message, so the shorter expected texts pass whether or not "or
    // null" follows them.
    EXPECT_NE(w.world().scenes().lastError().find("AudioSource.clip: expected " + std::string(c.expected)),
              std::string::npos)
        << w.world().scenes().lastError();
}

INSTANTIATE_TEST_SUITE_P(Values, BadClipFields,
                         ::testing::Values(BadField{"number", "3", "a sound file under content/ or null"},
                                           BadField{"empty", "\"\"", "a sound file under content/ or null"},
                                           BadField{"outside", "\"../../etc/passwd\"", "a sound file under content/"},
                                           BadField{"absolute", "\"/etc/passwd\"", "a sound file under content/"},
                                           BadField{"oldPrefix", "\"sound:sounds/half\"",
                                                    "a sound file under content/"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Unlike the values above, null is accepted: the scene loads, and a source that would play on
// awake starts no voice because it has no clip.
TEST(ClipFields, NullLeavesTheSourceWithoutAClip) {
    AudioWorld w(engine::AudioSystem::Output::Null, WithScene(R"({"objects": [
        {"name": "Radio", "components": [{"type": "AudioSource", "clip": null}]}]})"));
    ASSERT_TRUE(w.world().LoadScene("Radio")) << w.world().scenes().lastError();
    EXPECT_EQ(engine::GameObject::Find("Radio")->GetComponent<engine::AudioSource>()->clip(), nullptr);
    EXPECT_EQ(w.audio().voiceCount(), 0);
}

}  // namespace

namespace {

TEST(ClipFields, InstantiateCopiesTheClipAndTheSettings) {
    AudioWorld w;
    w.AddListener();
    auto* original = w.AddSource("Gun");
    original->SetClip(w.Clip("sounds/tenth.wav"));
    original->SetVolume(0.3f);
    original->SetSpatial(true);
    original->SetRolloff(engine::AudioRolloff::Linear);
    // AddSource switched this off. The copy must take over the new value, since its own waking
    // inside Instantiate is what starts the sound; no Step is run before isPlaying is checked.
    original->SetPlayOnAwake(true);
    engine::GameObject* copy = engine::Object::Instantiate(original->gameObject());
    const auto* source = copy->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // Pointer equality: both sources share one clip instead of each holding its own samples.
    EXPECT_EQ(source->clip(), original->clip());
    EXPECT_EQ(source->volume(), 0.3f);
    EXPECT_TRUE(source->spatial());
    EXPECT_EQ(source->rolloff(), engine::AudioRolloff::Linear);
    EXPECT_TRUE(source->isPlaying()) << "the copy wakes and plays on awake";
}

}  // namespace

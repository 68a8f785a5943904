/*
 * Plays clips through sources and compares the audio system's voice list (time, gain, position,
 * flags) with hand-worked values. World::Step advances frames of 1/60 s, and step counts are
 * picked to land clearly before or after a clip's end. The Playback cases run on both outputs, the
 * attenuation and spatial ones on the null output, and the last case asks OpenAL itself whether
 * its source agrees with the list. Voices are listed in the order they were started, which the
 * indexes below rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioFixture.h"

using audio_tests::AudioWorld;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Vector3;

namespace {

// Every case runs on both back-ends: the bookkeeping must not depend on which one mixes.
class Playback : public ::testing::TestWithParam<AudioSystem::Output> {
protected:
    // gtest builds a new fixture for each case and parameter, so voices, log and scene start
    // afresh.
    Playback() : w_(GetParam()) {}

    // Counts one-shots and the main voice alike. The source pointer is compared and not
    // dereferenced.
    int VoicesOf(const AudioSource* source) {
        int n = 0;
        for (const auto& v : w_.Voices()) n += v.source == source ? 1 : 0;
        return n;
    }

    AudioWorld w_;
};

TEST_P(Playback, TheBackEndIsTheOneAskedFor) {
    const bool device = GetParam() == AudioSystem::Output::Device;
    EXPECT_EQ(std::string(w_.audio().backendName()), device ? "OpenAL" : "null");
    EXPECT_EQ(w_.world().log().Count("Audio: OpenAL on"), device ? 1 : 0);
}

TEST_P(Playback, AOneShotPlaysOnceForItsLength) {
    w_.AddListener();
    auto* gun = w_.AddSource("Gun");
    const auto clip = w_.Clip("sounds/tenth.wav");  // 0.1 s: six frames of 1/60 s
    gun->PlayOneShot(clip);
    EXPECT_TRUE(gun->isPlaying());
    // Three frames are 0.05 s, halfway through the clip. The five after that make 8 frames, or
    // 0.133 s, past its 0.1 s end with room for rounding.
    w_.world().Step(3);
    ASSERT_EQ(VoicesOf(gun), 1);
    EXPECT_EQ(w_.Voices()[0].clip, clip);
    EXPECT_TRUE(w_.Voices()[0].oneShot);
    EXPECT_FALSE(w_.Voices()[0].loop);
    w_.world().Step(5);
    EXPECT_EQ(VoicesOf(gun), 0);
    EXPECT_FALSE(gun->isPlaying());
    w_.world().Step(60);
    EXPECT_EQ(w_.audio().voiceCount(), 0) << "a one-shot never comes back";
}

TEST_P(Playback, TwoOneShotsOverlapAndPlayDoesNotCutThem) {
    w_.AddListener();
    auto* gun = w_.AddSource("Gun");
    gun->SetClip(w_.Clip("sounds/half.wav"));
    gun->PlayOneShot(w_.Clip("sounds/tenth.wav"));
    w_.world().Step(2);
    gun->PlayOneShot(w_.Clip("sounds/tenth.wav"), 0.5f);
    gun->Play();
    w_.world().Step();
    auto voices = w_.Voices();
    ASSERT_EQ(voices.size(), 3u);
    // By now the first one-shot has run three frames (0.05 s) and the second one frame (0.017 s),
    // both short of 0.1 s, so all three voices are alive.
    EXPECT_GT(voices[0].time, voices[1].time) << "the first one-shot is further on";
    EXPECT_FLOAT_EQ(voices[0].gain, 1.0f);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.5f);
    EXPECT_FALSE(voices[2].oneShot);

    gun->Play();  // restarts the main voice only
    // Voices() returns a snapshot, so it has to be read again to see the restart.
    voices = w_.Voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[2].time, 0.0f);

    // Stop ends the source's one-shots together with its main voice, whereas Play leaves them
    // alone.
    gun->Stop();
    EXPECT_EQ(VoicesOf(gun), 0);
}

TEST_P(Playback, ALoopingSourcePlaysOnUntilStoppedAndTheClipStaysWithinItsLength) {
    w_.AddListener();
    auto* radio = w_.AddSource("Radio");
    radio->SetClip(w_.Clip("sounds/tenth.wav"));
    radio->SetLoop(true);
    radio->Play();
    // 100 frames are 1.67 s, more than sixteen passes of the 0.1 s clip, so a time below 0.1 shows
    // that the position wraps.
    w_.world().Step(100);
    ASSERT_EQ(VoicesOf(radio), 1);
    EXPECT_LT(w_.Voices()[0].time, 0.1f);
    radio->SetLoop(false);
    // Wherever in the clip the loop was switched off, at most 0.1 s remains, and eight frames
    // cover 0.133 s.
    w_.world().Step(8);
    EXPECT_FALSE(radio->isPlaying());
}

// A hit sound: the dying object plays a clip at its position and is gone in the same frame.
class DiesWithASound : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> clip;
    void Update() override {
        AudioSource::PlayClipAtPoint(clip, transform()->position(), 0.8f);
        Destroy(gameObject());
    }
};

TEST_P(Playback, PlayClipAtPointOutlivesItsCallerAndItsObjectGoesWhenDone) {
    w_.AddListener();
    engine::GameObject* enemy = engine::GameObject::Create("Enemy");
    enemy->transform()->SetPosition(Vector3(0, 0, 0.5f));
    // The clip is set after AddComponent, which works because Update first reads it in the Step
    // below.
    enemy->AddComponent<DiesWithASound>()->clip = w_.Clip("sounds/tenth.wav");
    w_.world().Step();
    EXPECT_EQ(engine::GameObject::Find("Enemy"), nullptr);
    engine::GameObject* temporary = engine::GameObject::Find("One shot audio");
    ASSERT_NE(temporary, nullptr);
    auto voices = w_.Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].position, Vector3(0, 0, 0.5f));
    // At 0.5 m the source is inside the near distance, so distance takes nothing off and the gain
    // is the 0.8 passed in.
    EXPECT_FLOAT_EQ(voices[0].gain, 0.8f);
    EXPECT_TRUE(temporary->GetComponent<AudioSource>()->spatial());

    // Four frames in all, still short of the clip's six. The five after that take it past the end,
    // and the temporary object has to go along with its voice.
    w_.world().Step(3);
    EXPECT_EQ(w_.audio().voiceCount(), 1) << "still playing after its caller went";
    w_.world().Step(5);
    EXPECT_EQ(w_.audio().voiceCount(), 0);
    EXPECT_EQ(engine::GameObject::Find("One shot audio"), nullptr);
}

// The ear is the listener enabled last, and it falls back to an earlier one when that is disabled.
// The gun is at z = 10, so Chase at -10 hears it from 20 m (gain 1/20) and Cockpit at 9 from 1 m
// (gain 1). These gains are read with no Step in between, so a change of listener must show at
// once.
TEST_P(Playback, OnlyAnEnabledListenerHears) {
    auto* gun = w_.AddSource("Gun", Vector3(0, 0, 10));
    gun->SetSpatial(true);
    gun->SetClip(w_.Clip("sounds/half.wav"));
    gun->Play();
    EXPECT_EQ(w_.Voices()[0].gain, 0.0f) << "no listener at all";

    auto* near = w_.AddListener("Cockpit", Vector3(0, 0, 9));
    auto* far = w_.AddListener("Chase", Vector3(0, 0, -10));  // enabled last: the ear
    EXPECT_EQ(w_.audio().ear(), far);
    EXPECT_FLOAT_EQ(w_.Voices()[0].gain, 1.0f / 20.0f);

    far->SetEnabled(false);
    EXPECT_EQ(w_.audio().ear(), near);
    EXPECT_FLOAT_EQ(w_.Voices()[0].gain, 1.0f);

    near->gameObject()->SetActive(false);
    EXPECT_EQ(w_.audio().ear(), nullptr);
    w_.world().Step(2);
    ASSERT_EQ(w_.audio().voiceCount(), 1) << "unheard voices play on";
    EXPECT_EQ(w_.Voices()[0].gain, 0.0f);
}

TEST_P(Playback, VolumeAndMuteApplyToVoicesAlreadyPlaying) {
    w_.AddListener();
    auto* music = w_.AddSource("Music");
    music->SetClip(w_.Clip("sounds/half.wav"));
    music->SetLoop(true);
    music->Play();
    music->PlayOneShot(w_.Clip("sounds/half.wav"), 0.5f);
    music->SetVolume(0.4f);
    // A voice's gain is the source's volume times its own scale: 0.4 * 1 for the main voice, 0.4 *
    // 0.5 = 0.2 for the one-shot.
    EXPECT_FLOAT_EQ(w_.Voices()[0].gain, 0.4f);
    EXPECT_FLOAT_EQ(w_.Voices()[1].gain, 0.2f);
    music->SetVolume(0.0f);  // the menu's sound switch
    EXPECT_EQ(w_.Voices()[0].gain, 0.0f);
    // Back to full volume first, so that the zero below can come from mute alone.
    music->SetVolume(1.0f);
    music->SetMute(true);
    EXPECT_EQ(w_.Voices()[0].gain, 0.0f);
}

TEST_P(Playback, DisablingOrDestroyingASourceStopsItAndADisabledOneDoesNotStart) {
    w_.AddListener();
    auto* a = w_.AddSource("A");
    auto* b = w_.AddSource("B");
    for (auto* s : {a, b}) s->PlayOneShot(w_.Clip("sounds/half.wav"));
    a->SetEnabled(false);
    EXPECT_EQ(VoicesOf(a), 0);
    // A disabled source refuses the call and logs a line with its object's name; no voice is
    // queued for later.
    a->PlayOneShot(w_.Clip("sounds/half.wav"));
    EXPECT_EQ(VoicesOf(a), 0);
    EXPECT_TRUE(w_.world().log().Contains("AudioSource.PlayOneShot: 'A' is disabled or inactive"));
    engine::Object::Destroy(b->gameObject());
    // The destroyed object's voice is checked after a frame has run, unlike the disabled one,
    // which must fall silent at once.
    w_.world().Step();
    EXPECT_EQ(w_.audio().voiceCount(), 0);
}

TEST_P(Playback, TimeScaleZeroHoldsVoicesExceptThoseThatIgnorePause) {
    w_.AddListener();
    auto* gun = w_.AddSource("Gun");
    auto* button = w_.AddSource("Button");
    button->SetIgnorePause(true);
    gun->PlayOneShot(w_.Clip("sounds/half.wav"));
    button->PlayOneShot(w_.Clip("sounds/half.wav"));
    w_.world().Step(3);
    engine::Time::SetTimeScale(0.0f);
    // Index 0 is the gun, started first. Its time must stay exactly equal during the pause, not
    // merely close.
    const float held = w_.Voices()[0].time;
    // Two seconds of frames, four times the clip's length, so the button's voice ends although
    // game time stands still.
    w_.world().Step(120);
    ASSERT_EQ(VoicesOf(gun), 1);
    EXPECT_EQ(w_.Voices()[0].time, held);
    EXPECT_EQ(VoicesOf(button), 0) << "an interface sound plays out during a pause";
    engine::Time::SetTimeScale(1.0f);
    // The gun had played 3 of its 30 frames, so 27 remain and 40 are enough.
    w_.world().Step(40);
    EXPECT_EQ(VoicesOf(gun), 0);
}

TEST_P(Playback, PitchSetsHowFastAVoiceAdvances) {
    w_.AddListener();
    auto* slow = w_.AddSource("Slow");
    auto* fast = w_.AddSource("Fast");
    slow->SetPitch(0.5f);
    fast->SetPitch(2.0f);
    slow->PlayOneShot(w_.Clip("sounds/half.wav"));
    fast->PlayOneShot(w_.Clip("sounds/half.wav"));
    // Six frames are 0.1 s, giving 0.05 s at half speed and 0.2 s at double speed. Both are well
    // inside the 0.5 s clip, so neither voice has ended.
    w_.world().Step(6);  // started between frames: each of the six advances it
    const auto voices = w_.Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_NEAR(voices[0].time, 6.0f / 60.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(voices[1].time, 6.0f / 60.0f * 2.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, Playback, ::testing::Values(AudioSystem::Output::Null, AudioSystem::Output::Device),
                         [](const auto& info) {
                             // Names the parameter in the test's name, which would otherwise end
                             // in a bare index.
                             return std::string(info.param == AudioSystem::Output::Null ? "Null" : "OpenAL");
                         });

// Attenuation of a spatial source with the listener at the origin: full volume inside the near
// distance, inverse distance (held beyond the far distance) or linear to zero at the far distance.
struct Distance {
    engine::AudioRolloff rolloff;
    float minDistance;
    // For Logarithmic, the distance past which gain stops falling; for Linear, the distance at
    // which it reaches zero.
    float maxDistance;
    float distance;
    float gain;
};

class Attenuation : public ::testing::TestWithParam<Distance> {};

TEST_P(Attenuation, FallsWithDistance) {
    const Distance& c = GetParam();
    AudioWorld w;
    w.AddListener();
    auto* source = w.AddSource("Source", Vector3(0, c.distance, 0));
    source->SetSpatial(true);
    source->SetRolloff(c.rolloff);
    source->SetMinDistance(c.minDistance);
    source->SetMaxDistance(c.maxDistance);
    source->PlayOneShot(w.Clip("sounds/half.wav"));
    // Read without a Step, so the gain must be right from the moment the voice starts.
    EXPECT_NEAR(w.Voices()[0].gain, c.gain, 1e-5f);
}

constexpr auto kLog = engine::AudioRolloff::Logarithmic;
constexpr auto kLinear = engine::AudioRolloff::Linear;

// Logarithmic gain is min / distance: 5 / 10 = 0.5. With a far distance of 20, a source at 40 m is
// held at 1 / 20 = 0.05. Linear from 1 to 11 at 6 m is 1 - 5 / 10 = 0.5, and it stays at 0 past 11
// instead of going negative.
INSTANTIATE_TEST_SUITE_P(Distances, Attenuation,
                         ::testing::Values(Distance{kLog, 1, 500, 0.0f, 1.0f}, Distance{kLog, 1, 500, 1.0f, 1.0f},
                                           Distance{kLog, 1, 500, 2.0f, 0.5f}, Distance{kLog, 1, 500, 8.0f, 0.125f},
                                           Distance{kLog, 5, 500, 10.0f, 0.5f}, Distance{kLog, 1, 20, 40.0f, 0.05f},
                                           Distance{kLinear, 1, 11, 1.0f, 1.0f}, Distance{kLinear, 1, 11, 6.0f, 0.5f},
                                           Distance{kLinear, 1, 11, 11.0f, 0.0f},
                                           Distance{kLinear, 1, 11, 30.0f, 0.0f}));

TEST(Spatial, ANonSpatialSourceIsHeardAtFullVolumeAnywhere) {
    AudioWorld w;
    w.AddListener();
    // Spatial is left at its default, so the 1000 m must not count.
    auto* source = w.AddSource("Music", Vector3(0, 0, 1000));
    source->PlayOneShot(w.Clip("sounds/half.wav"));
    EXPECT_FLOAT_EQ(w.Voices()[0].gain, 1.0f);
}

TEST(Spatial, GainFallsSteadilyAsASourceMovesAway) {
    AudioWorld w;
    w.AddListener();
    auto* source = w.AddSource("Jet", Vector3(0, 0, 1));
    source->SetSpatial(true);
    source->SetClip(w.Clip("sounds/half.wav"));
    source->SetLoop(true);
    source->Play();
    // Starts above any gain expected here, so the first pass of the loop holds.
    float last = 2.0f;
    for (int metres = 1; metres <= 600; metres += 37) {
        source->transform()->SetPosition(Vector3(0, 0, static_cast<float>(metres)));
        w.world().Step();
        const float gain = w.Voices()[0].gain;
        // Equal is allowed because the gain is held constant beyond the far distance. The last
        // position tried is 1 + 16 * 37 = 593 m.
        EXPECT_LE(gain, last) << metres << " m";
        last = gain;
    }
    EXPECT_LT(last, 0.01f);
}

// The real library: OpenAL Soft's own null output, where this machine has no sound card.
TEST(OpenAl, TheDeviceBackEndPlaysWhatTheBookkeepingSaysAtItsGain) {
    AudioWorld w(AudioSystem::Output::Device);
    // Casting the pointer gives null for another back-end, where casting the reference would
    // throw.
    auto* openAl = dynamic_cast<engine::OpenAlBackend*>(&w.audio().backend());
    ASSERT_NE(openAl, nullptr);
    w.AddListener();
    auto* source = w.AddSource("Jet", Vector3(4, 0, 0));
    source->SetSpatial(true);
    source->SetClip(w.Clip("sounds/stereo.wav"));
    source->SetLoop(true);
    source->Play();
    w.world().Step();
    // Handles are given out from 0; this is the only voice.
    EXPECT_TRUE(openAl->IsSourcePlaying(0));
    EXPECT_FLOAT_EQ(openAl->SourceGain(0), w.Voices()[0].gain);
    // The line above compares the library with the bookkeeping; this one pins both to the expected
    // value, 1 / 4 at 4 m.
    EXPECT_FLOAT_EQ(openAl->SourceGain(0), 0.25f);
    engine::Time::SetTimeScale(0.0f);
    // The pause and the resume are each checked after a frame, while Stop below must reach the
    // library without one.
    w.world().Step();
    EXPECT_FALSE(openAl->IsSourcePlaying(0)) << "paused with the game";
    engine::Time::SetTimeScale(1.0f);
    w.world().Step();
    EXPECT_TRUE(openAl->IsSourcePlaying(0));
    source->Stop();
    EXPECT_FALSE(openAl->IsSourcePlaying(0));
}

}  // namespace

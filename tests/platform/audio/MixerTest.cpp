#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/ProceduralClips.h"
#include "platform/core/World.h"

namespace ts {
namespace {

// A flat signal reads the same at any position, so only gain and the number of voices show in the
// output. At the default rate one clip sample lasts one mixer frame.
AudioClipRef constantClip(float value, std::size_t samples, int rate = 100) {
    auto c = std::make_shared<AudioClip>();
    c->name = "dc";
    c->sampleRate = rate;
    c->samples.assign(samples, value);
    return c;
}

class MixerTest : public ::testing::Test {
protected:
    // Members are built in this order: the object needs the world, and the sources need the
    // object.
    World world;
    GameObject* obj = world.createObject("speaker");
    AudioSource* a = obj->addComponent<AudioSource>();
    AudioSource* b = obj->addComponent<AudioSource>();
    Mixer mixer{100};

    std::vector<float> pull(std::size_t frames, int channels = 1) {
        // Filled with -7, far outside the limiter's range, so a sample that mix leaves unwritten
        // stands out.
        std::vector<float> out(frames * static_cast<std::size_t>(channels), -7.0f);
        mixer.mix(out.data(), frames, channels);
        return out;
    }
};

TEST_F(MixerTest, OverlappingOneShotsSumThenLimit) {
    // Two voices at 0.3 give 0.6; three at 0.3 under a master of 0.5 give 0.45. Three at 0.6 would
    // reach 1.8 and are held at the ceiling, and the negative case is held the same way below
    // zero.
    struct Case {
        float level;
        int voices;
        float master;
        float expected;
    };
    // Past the ceiling the limiter holds the sum at -1 dBFS.
    for (Case c : {Case{0.3f, 2, 1.0f, 0.6f}, Case{0.3f, 3, 0.5f, 0.45f},
                   Case{0.6f, 3, 1.0f, Mixer::kCeiling}, Case{-0.6f, 3, 1.0f, -Mixer::kCeiling}}) {
        // The clips last 50 frames and only four are pulled, so the last case's voices would still
        // be sounding.
        mixer.stopAll();
        mixer.setMasterVolume(c.master);
        for (int i = 0; i < c.voices; ++i) mixer.play(*a, constantClip(c.level, 50), 1.0f, false);
        auto out = pull(4, 2);
        for (float s : out) EXPECT_NEAR(s, c.expected, 1e-5f) << c.level << " x" << c.voices;
    }
}

TEST_F(MixerTest, OneShotsEndOnTheirOwnAndLoopsDoNot) {
    mixer.play(*a, constantClip(0.5f, 10), 1.0f, false);
    mixer.play(*b, constantClip(0.25f, 10), 1.0f, true);
    auto out = pull(15);
    // Frame 9 is the last of the ten-frame one-shot: 0.5 + 0.25. By frame 12 the loop is on its
    // second round alone.
    EXPECT_NEAR(out[9], 0.75f, 1e-5f);
    EXPECT_NEAR(out[12], 0.25f, 1e-5f);  // the one-shot has finished, the loop wrapped
    EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST_F(MixerTest, StopAndDisableSilenceOnlyTheirSource) {
    mixer.play(*a, constantClip(0.5f, 100), 1.0f, false);
    mixer.play(*b, constantClip(0.25f, 100), 1.0f, false);
    mixer.stop(*a);
    EXPECT_NEAR(pull(1)[0], 0.25f, 1e-5f);

    // Silences the voice of b that is already playing; a play refused meanwhile is not kept for
    // later.
    mixer.setSourceEnabled(*b, false);
    mixer.play(*b, constantClip(0.25f, 100), 1.0f, false);  // ignored while disabled
    EXPECT_NEAR(pull(1)[0], 0.0f, 1e-6f);
    mixer.setSourceEnabled(*b, true);
    mixer.play(*b, constantClip(0.25f, 100), 2.0f, false);
    // Volume 2 doubles 0.25 to 0.5. An old voice coming back to life would make it 0.75.
    EXPECT_NEAR(pull(1)[0], 0.5f, 1e-5f);
}

TEST_F(MixerTest, ResamplesClipsToTheDeviceRate) {
    auto ramp = std::make_shared<AudioClip>();
    ramp->sampleRate = 50;  // half the device rate: each clip sample lasts two frames
    ramp->samples = {0.0f, 0.2f, 0.4f};
    mixer.play(*a, ramp, 1.0f, false);
    auto out = pull(6);
    EXPECT_NEAR(out[0], 0.0f, 1e-5f);
    // Frame 1 falls midway between the clip samples 0.0 and 0.2, so it is interpolated to 0.1.
    EXPECT_NEAR(out[1], 0.1f, 1e-5f);
    EXPECT_NEAR(out[2], 0.2f, 1e-5f);
    EXPECT_NEAR(out[4], 0.4f, 1e-5f);
    EXPECT_NEAR(out[5], 0.4f, 1e-5f);  // held, then silence once the clip ran out
    // Three samples at half the rate fill exactly the six frames pulled, so the voice is already
    // gone.
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(MixerTest, TheNewestSoundWinsWhenVoicesRunOut) {
    // Room for two voices: the third sound pushes out the oldest, leaving 0.2 + 0.4. Refusing the
    // newcomer would give 0.3, replacing the second 0.5.
    Mixer small(100, 2);
    small.play(*a, constantClip(0.1f, 100), 1.0f, false);
    small.play(*a, constantClip(0.2f, 100), 1.0f, false);
    small.play(*a, constantClip(0.4f, 100), 1.0f, false);
    float out = 0;
    small.mix(&out, 1, 1);
    EXPECT_NEAR(out, 0.6f, 1e-5f);
}

TEST_F(MixerTest, AudioSourcesReachTheBackendAndRecordPlays) {
    Audio::setBackend(&mixer);
    Audio::clearPlays();
    a->playOneShot(constantClip(0.5f, 100));
    a->playOneShot(constantClip(0.5f, 100), 0.5f);
    // 0.5 at full volume and 0.5 at half volume: 0.5 + 0.25.
    EXPECT_NEAR(pull(1)[0], 0.75f, 1e-5f);
    a->setEnabled(false);  // a disabled source stops and plays nothing
    a->playOneShot(constantClip(0.5f, 100));
    EXPECT_NEAR(pull(1)[0], 0.0f, 1e-6f);
    // Plays are counted by clip name, and the one asked of the disabled source is not among them.
    EXPECT_EQ(Audio::countPlays("dc"), 2);
    // The backend is a plain pointer to this fixture's mixer, so it must be cleared before the
    // mixer is destroyed.
    Audio::setBackend(nullptr);
}

TEST(ProceduralClipsTest, EveryNamedClipIsAudibleAndInRange) {
    for (const auto& name : ProceduralClips::names()) {
        SCOPED_TRACE(name);
        AudioClipRef c = ProceduralClips::get(name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, name);
        // The same pointer, not just equal sound: get hands out one shared clip per name. make,
        // used below, builds a new one to compare with.
        EXPECT_EQ(c, ProceduralClips::get(name));
        EXPECT_GT(c->seconds(), 0.01);
        EXPECT_LT(c->seconds(), name == "ambience" ? 10.0 : 2.0);  // the one bed of sound is longer
        float peak = 0;
        for (float s : c->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_EQ(ProceduralClips::make(name).samples, c->samples);  // same sound every run
    }
    EXPECT_EQ(ProceduralClips::get("no_such_clip"), nullptr);
}

// The sound's thread makes the ambience while the game's thread asks for clips: each name still
// gives one clip object, whoever asked first.
TEST(ProceduralClipsTest, ThreadsAskingAtOnceShareOneClipPerName) {
    const std::vector<std::string> names = {"ambience", "engine_hum", "button_click", "ambience"};
    std::vector<AudioClipRef> got(names.size() * 2);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] { got[i] = ProceduralClips::get(names[i % names.size()]); });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(names[i % names.size()]);
        ASSERT_TRUE(got[i]);
        EXPECT_EQ(got[i], ProceduralClips::get(names[i % names.size()]));
        EXPECT_EQ(got[i]->name, names[i % names.size()]);
    }
}

TEST(ProceduralClipsTest, EngineHumLoopsWithoutAClick) {
    auto c = ProceduralClips::engineHum();
    ASSERT_GT(c->samples.size(), 2u);
    // A loop goes from its last sample straight to its first, so that step must be about as small
    // as an ordinary one. The 1e-3 leaves room when the ordinary step is close to zero.
    float jump = std::abs(c->samples.front() - c->samples.back());
    float typicalStep = std::abs(c->samples[1] - c->samples[0]);
    EXPECT_LT(jump, typicalStep * 3.0f + 1e-3f);
}

TEST(ProceduralClipsTest, AmbienceLoopsWithoutAClick) {
    auto c = ProceduralClips::ambience();
    ASSERT_GT(c->samples.size(), 2u);
    float jump = std::abs(c->samples.front() - c->samples.back());
    // Here the yardstick is the largest step between neighbours anywhere in the clip: the wrap may
    // not stand out from what the sound already does.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < c->samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(c->samples[i] - c->samples[i - 1]));
    EXPECT_LE(jump, largestStep);
}

}  // namespace
}  // namespace ts

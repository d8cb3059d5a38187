#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/MusicScores.h"
#include "content/SceneMusic.h"
#include "content/Scenes.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Music.h"
#include "platform/audio/ProceduralClips.h"
#include "platform/core/World.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {
namespace {

// Records what the sequencer asks for, at the frame it asks, and sounds a steady level.
class FakeSynth : public MidiSynth {
public:
    // What a and b hold depends on kind: program and drums flag for 'p', key and velocity for 'n',
    // key and 0 for 'f', controller and value for 'c', zeros for 'a'.
    struct Event {
        char kind;  // 'p' program, 'n' on, 'f' off, 'c' control, 'a' all off
        int channel, a, b;
        std::size_t frame;
    };
    std::vector<Event> events;
    // Counts the frames rendered so far. It moves on at the end of render(), so an event sent
    // between two calls is stamped with the first frame it can affect.
    std::size_t frame = 0;
    float level = 0.0f;

    void setProgram(int ch, int program, bool drums) override {
        events.push_back({'p', ch, program, drums, frame});
    }
    void noteOn(int ch, int key, int vel) override { events.push_back({'n', ch, key, vel, frame}); }
    void noteOff(int ch, int key) override { events.push_back({'f', ch, key, 0, frame}); }
    void controlChange(int ch, int cc, int v) override { events.push_back({'c', ch, cc, v, frame}); }
    void allNotesOff(int ch) override { events.push_back({'a', ch, 0, 0, frame}); }
    // Adds to the buffer instead of overwriting it, so what is already there stays in the sum. A
    // frame is a left and right pair, hence 2 * frames floats.
    void render(float* stereo, std::size_t frames) override {
        for (std::size_t i = 0; i < 2 * frames; ++i) stereo[i] += level;
        frame += frames;
    }
    std::vector<Event> of(char kind) const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // Controller 7 is MIDI channel volume. The last value sent wins; -1 means none was sent, which
    // no real value of 0 to 127 can be mistaken for.
    int lastVolume(int ch) const {
        int v = -1;
        for (const auto& e : events)
            if (e.kind == 'c' && e.channel == ch && e.a == 7) v = e.b;
        return v;
    }
};

constexpr int kRate = 1000;  // one beat = 500 frames at 120 bpm

// Each call builds a new object, so two calls with one name give separate tracks. The default
// length of 4 beats is 2000 frames at kRate.
MusicTrackRef track(std::string name, std::vector<MusicNote> notes, bool loop = true, float beats = 4.0f) {
    auto t = std::make_shared<MusicTrack>();
    t->name = std::move(name);
    t->bpm = 120.0f;
    t->lengthBeats = beats;
    t->loop = loop;
    MusicPart p;
    p.program = 38;
    p.notes = std::move(notes);
    t->parts = {p};
    return t;
}

// Renders exactly the given number of frames by cutting the last block short: 500 in blocks of 64
// is seven full blocks and one of 52.
void renderFrames(MusicPlayer& player, std::size_t frames, std::size_t block = 64) {
    std::vector<float> buf(2 * block);
    for (std::size_t done = 0; done < frames; done += block)
        player.render(buf.data(), std::min(block, frames - done));
}

TEST(MusicPlayerTest, NotesStartAndStopOnTheirBeatAndTheLoopComesRound) {
    FakeSynth synth;
    MusicPlayer player(synth, kRate);
    player.play(track("a", {{0.0f, 1.0f, 40, 100}, {2.5f, 0.5f, 47, 90}}), 0.0f);
    renderFrames(player, 4000);  // two passes of the four-beat loop
    auto ons = synth.of('n');
    auto offs = synth.of('f');
    // A third pass would begin at frame 4000, just past the last one rendered, so its first note
    // must not be counted.
    ASSERT_EQ(ons.size(), 4u);
    // Frames: beat 0 and 2.5 of each pass; the block size (64) does not shift them.
    std::vector<std::size_t> onAt, offAt;
    for (auto& e : ons) onAt.push_back(e.frame);
    for (auto& e : offs) offAt.push_back(e.frame);
    EXPECT_EQ(onAt, (std::vector<std::size_t>{0, 1250, 2000, 3250}));
    EXPECT_EQ(offAt, (std::vector<std::size_t>{500, 1500, 2500, 3500}));
    EXPECT_EQ(ons[0].a, 40);
    EXPECT_EQ(ons[1].a, 47);
    EXPECT_EQ(synth.of('p').front().a, 38);
}

TEST(MusicPlayerTest, ANewTrackCrossFadesAndTheOldOneFallsSilent) {
    FakeSynth synth;
    MusicPlayer player(synth, kRate);
    MusicTrackRef a = track("a", {{0.0f, 4.0f, 40, 100}});
    MusicTrackRef b = track("b", {{0.0f, 4.0f, 52, 100}});
    player.play(a, 0.0f);
    renderFrames(player, 1000);
    const int aChannel = synth.of('n').front().channel;
    EXPECT_EQ(synth.lastVolume(aChannel), 127);

    // The fade lasts 1000 frames, so the 500 rendered next stop halfway through it, with both
    // tracks sounding.
    player.play(b, 1.0f);  // a one-second fade
    renderFrames(player, 500);
    EXPECT_EQ(player.current()->name, "b");
    EXPECT_EQ(player.soundingSlots(), 2u);
    auto bOn = synth.of('n').back();
    EXPECT_EQ(bOn.a, 52);
    EXPECT_NE(bOn.channel, aChannel);  // each track on channels of its own
    // The bounds leave the curve open: halfway, a linear fade would stand near 64 and an
    // equal-power one near 90.
    int midA = synth.lastVolume(aChannel), midB = synth.lastVolume(bOn.channel);
    EXPECT_GT(midA, 30);
    EXPECT_LT(midA, 100);
    EXPECT_GT(midB, 30);
    EXPECT_LT(midB, 100);

    // That makes 1200 frames since the change, past the 1000 of the fade, so the old track's slot
    // must have been given up.
    renderFrames(player, 700);
    EXPECT_EQ(player.soundingSlots(), 1u);
    EXPECT_EQ(synth.lastVolume(bOn.channel), 127);
    auto alls = synth.of('a');
    // Turning the volume down is not enough: a note still held on the old channel could be heard
    // again once another track uses it.
    EXPECT_TRUE(std::any_of(alls.begin(), alls.end(), [&](auto& e) { return e.channel == aChannel; }));

    // The same track again carries on where it is: no new program, no restart from beat 0.
    std::size_t programs = synth.of('p').size(), notes = synth.of('n').size();
    // A new object with the name of the playing track, so the player cannot recognise it by its
    // address. The playing track is 1200 frames into its 2000 and gets only 100 more, so no loop
    // restart adds a note to the count.
    player.play(track("b", {{0.0f, 4.0f, 52, 100}}), 1.0f);
    renderFrames(player, 100);
    EXPECT_EQ(synth.of('p').size(), programs);
    EXPECT_EQ(synth.of('n').size(), notes);
}

TEST(MusicPlayerTest, AStingPlaysOnceAndEnds) {
    FakeSynth synth;
    MusicPlayer player(synth, kRate);
    player.play(track("sting", {{0.0f, 1.0f, 60, 100}, {1.0f, 1.0f, 64, 100}}, false, 2.0f), 0.0f);
    // Five times the sting's 1000 frames; a track that looped by mistake would show ten notes
    // instead of two.
    renderFrames(player, 5000);
    EXPECT_EQ(synth.of('n').size(), 2u);
    EXPECT_EQ(synth.of('f').size(), 2u);
    EXPECT_EQ(player.soundingSlots(), 0u);
}

// Many sounds at once, loud music under them, every bus at full volume: the mixed buffer stays
// under -1 dBFS, and it is not simply silenced.
TEST(MixerLimiterTest, ManySoundsAtOnceNeverReachFullScale) {
    World world;
    GameObject* obj = world.createObject("speakers");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 48; ++i) sources.push_back(obj->addComponent<AudioSource>());
    Mixer mixer(44100, 64);
    auto synth = std::make_unique<FakeSynth>();
    // The synth alone comes close to full scale, so any effect on top gives the limiter work.
    synth->level = 0.9f;
    mixer.attachSynth(std::move(synth));
    mixer.playMusic(levelTheme(10), 0.0f);
    mixer.playAmbience(ProceduralClips::ambience(), 1.0f);
    const char* loud[] = {"kill", "shot", "crash", "hit", "bite", "transform"};
    for (std::size_t i = 0; i < sources.size(); ++i)
        mixer.play(*sources[i], ProceduralClips::get(loud[i % 6]), 1.0f, false);
    float peak = 0.0f;
    std::vector<float> out(2 * 512);
    for (int block = 0; block < 40; ++block) {
        // True for blocks 4, 12, 20, 28 and 36, when the first twelve sources are struck again.
        if (block % 8 == 4)  // fresh hits arrive while the first ones ring
            for (std::size_t i = 0; i < 12; ++i)
                mixer.play(*sources[i], ProceduralClips::kill(), 1.0f, false);
        mixer.mix(out.data(), 512, 2);
        // The peak is kept over all blocks, so one sample that slips through while the gain is
        // still falling fails the test.
        for (float s : out) peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, Mixer::kCeiling);
    EXPECT_GT(peak, 0.5f);
    // Proves the limiter was pulling hard; with a quiet mix the ceiling check would pass without
    // testing anything.
    EXPECT_LT(mixer.limiterGain(), 0.5f);
}

TEST(MixerLimiterTest, EachBusAnswersToItsVolume) {
    World world;
    GameObject* obj = world.createObject("speaker");
    auto* source = obj->addComponent<AudioSource>();
    // The expected value is master * (0.2 * effects + 0.1 * music); with master at a half that is
    // 0.5 * 0.3 = 0.15.
    struct Case {
        float master, music, effects, expected;
    };
    // Effects at 0.2, music at 0.1: what the three volumes make of the sum.
    for (Case c : {Case{1, 1, 1, 0.3f}, Case{0.5f, 1, 1, 0.15f}, Case{1, 0, 1, 0.2f}, Case{1, 1, 0, 0.1f},
                   Case{0, 1, 1, 0.0f}}) {
        // A fresh mixer for each case keeps the clip and any gain state of the case before out of
        // the sum.
        Mixer mixer(100);
        auto synth = std::make_unique<FakeSynth>();
        synth->level = 0.1f;
        mixer.attachSynth(std::move(synth));
        auto dc = std::make_shared<AudioClip>();
        dc->sampleRate = 100;
        // A constant signal makes one mixed frame enough to read the level, wherever in the clip
        // it falls.
        dc->samples.assign(100, 0.2f);
        mixer.play(*source, dc, 1.0f, false);
        // Set after play(), so the volumes must also reach a sound that has already started.
        Audio::setVolume(AudioChannel::Master, c.master);
        Audio::setVolume(AudioChannel::Music, c.music);
        Audio::setVolume(AudioChannel::Effects, c.effects);
        float out[2] = {};
        mixer.mix(out, 1, 2);
        EXPECT_NEAR(out[0], c.expected, 1e-5f) << c.master << " " << c.music << " " << c.effects;
        EXPECT_NEAR(out[1], c.expected, 1e-5f);
    }
    // The volumes are static and outlive this test, so they are put back for the tests that
    // follow.
    Audio::setVolume(AudioChannel::Master, 1.0f);
    Audio::setVolume(AudioChannel::Music, 0.8f);
    Audio::setVolume(AudioChannel::Effects, 1.0f);
    EXPECT_EQ(Audio::volume(AudioChannel::Music), 0.8f);
    // NaN is stored as silence; used as a gain it would turn the samples it multiplies into NaN.
    Audio::setVolume(AudioChannel::Music, NAN);
    EXPECT_EQ(Audio::volume(AudioChannel::Music), 0.0f);
    Audio::setVolume(AudioChannel::Music, 0.8f);
}

// The ambience is asked for by name; its clip is made for the device that plays it, so a game
// without sound (or before its device opens) never makes it.
TEST(MusicAmbienceTest, ADeviceGetsTheNamedClipWhenItArrivesAndEveryChangeAfter) {
    struct RecordingSink : MusicSink {
        std::vector<std::pair<AudioClipRef, float>> ambiences;
        void playMusic(MusicTrackRef, float) override {}
        void playAmbience(AudioClipRef clip, float volume) override { ambiences.emplace_back(clip, volume); }
    } sink;
    Music::resetForTests();
    Music::setAmbience("ambience", 0.3f);
    EXPECT_EQ(Music::ambienceName(), "ambience");
    Music::setSink(&sink);
    ASSERT_EQ(sink.ambiences.size(), 1u);
    EXPECT_EQ(sink.ambiences[0].first, ProceduralClips::ambience());
    EXPECT_EQ(sink.ambiences[0].second, 0.3f);
    Music::setAmbience("ambience", 0.3f);  // the same again changes nothing
    EXPECT_EQ(sink.ambiences.size(), 1u);
    Music::setAmbience("ambience", 0.8f);
    Music::setAmbience("", 0.8f);
    Music::setAmbience("no_such_clip", 1.0f);
    ASSERT_EQ(sink.ambiences.size(), 4u);
    EXPECT_EQ(sink.ambiences[1].first, ProceduralClips::ambience());
    EXPECT_EQ(sink.ambiences[1].second, 0.8f);
    EXPECT_EQ(sink.ambiences[2].first, nullptr);  // stops it
    EXPECT_EQ(sink.ambiences[3].first, nullptr);
    Music::setSink(nullptr);
    Music::resetForTests();
}

// The music follows the scene: menus share a theme, each level has its own, and the end of a
// level answers with a sting.
class SceneMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::openInMemory();
        Music::resetForTests();
        Audio::clearPlays();
        registerScenes(world);
        world.makeCurrent();
        world.addSystem(&music);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, music before world, so the world must drop its
        // pointer first.
        world.removeSystem(&music);
        Music::resetForTests();
    }
    // loadScene() only asks for the change; the frame carries it out and lets the music system
    // notice it.
    void load(std::string_view scene) {
        world.loadScene(scene);
        world.runFrame(1.0 / 60.0);
    }
    World world;
    SceneMusic music;
};

TEST_F(SceneMusicTest, MusicChangesWithTheScene) {
    load("Start_menu");
    EXPECT_EQ(Music::currentName(), "menu");
    EXPECT_EQ(Music::ambienceName(), "ambience");
    load("Level_Selection");
    EXPECT_EQ(Music::currentName(), "menu");
    EXPECT_EQ(Music::changes(), 1);  // menu to menu carries on
    Settings::setInt(kLevelNo, 3);
    load(kGamePlaySceneName);
    EXPECT_EQ(Music::currentName(), "level3");
    // The scene name stays the same here and only the stored level number differs, so the music
    // cannot be chosen by scene name alone.
    Settings::setInt(kLevelNo, 10);
    load(kGamePlaySceneName);
    EXPECT_EQ(Music::currentName(), "level10");
    load("Main_Menu");
    EXPECT_EQ(Music::currentName(), "menu");
    // The four are menu, level3, level10 and menu again.
    EXPECT_EQ(Music::changes(), 4);
}

TEST_F(SceneMusicTest, WinAndFailSoundsBringTheirSting) {
    Settings::setInt(kLevelNo, 1);
    load(kGamePlaySceneName);
    GameObject* speaker = world.createObject("speaker");
    auto* source = speaker->addComponent<AudioSource>();
    // The test never calls Music itself: playing the clip on an ordinary source is what brings the
    // sting.
    source->playOneShot(ProceduralClips::win());
    world.runFrame(1.0 / 60.0);
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(Music::currentName(), "win");
    // Comes just after the win sting took over, so a sting must give way to the next one without
    // playing out.
    source->playOneShot(ProceduralClips::fail());
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(Music::currentName(), "fail");
}

TEST(MusicScoresTest, LevelsGrowQuickerAndBusier) {
    auto notes = [](const MusicTrackRef& t) {
        std::size_t n = 0;
        for (const auto& p : t->parts) n += p.notes.size();
        return n;
    };
    EXPECT_GE(levelTheme(1)->bpm, 110.0f);
    EXPECT_LE(levelTheme(10)->bpm, 125.0f);
    for (int level = 1; level < 10; ++level) {
        EXPECT_LT(levelTheme(level)->bpm, levelTheme(level + 1)->bpm) << level;
        // Neighbouring levels may have equally many notes, while the tempo must rise at each step;
        // the check after the loop demands growth from first to last.
        EXPECT_LE(notes(levelTheme(level)), notes(levelTheme(level + 1))) << level;
    }
    EXPECT_GT(notes(levelTheme(10)), notes(levelTheme(1)));
    // Compares pointers, so a level outside 1 to 10 must give the very same track object as the
    // nearest valid level, not an equal copy.
    EXPECT_EQ(levelTheme(0), levelTheme(1));
    EXPECT_EQ(levelTheme(42), levelTheme(10));
    EXPECT_LT(menuTheme()->bpm, 80.0f);
    EXPECT_FALSE(winSting()->loop);
    EXPECT_FALSE(failSting()->loop);
    // Every note fits its track and the instrument limits.
    for (const auto& t : {menuTheme(), levelTheme(1), levelTheme(10), winSting(), failSting()}) {
        EXPECT_LE(t->parts.size(), MusicTrack::kMaxParts) << t->name;
        for (const auto& p : t->parts)
            for (const auto& n : p.notes) {
                EXPECT_GE(n.beat, 0.0f) << t->name;
                // Strictly less, because a note at lengthBeats would fall on beat 0 of the next
                // pass.
                EXPECT_LT(n.beat, t->lengthBeats) << t->name;
                // Velocity starts at 1 because MIDI reads a note-on with velocity 0 as a note-off.
                EXPECT_TRUE(n.key >= 0 && n.key <= 127 && n.velocity >= 1 && n.velocity <= 127) << t->name;
            }
    }
}

}  // namespace
}  // namespace ts

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/Music.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

// SDL picks its audio driver from SDL_AUDIODRIVER when the subsystem starts.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (saved_)
            ::setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> saved_;
};

int linesStartingWith(const std::string& prefix, std::uint64_t since) {
    int n = 0;
    for (const LogLine& l : Log::history())
        if (l.seq > since && l.text.rfind(prefix, 0) == 0) ++n;
    return n;
}

// Polls as the game's frames do until the opening thread has settled (or a few seconds pass).
void pollUntilSettled(SdlAudio& audio) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!audio.settled() && std::chrono::steady_clock::now() < until) {
        audio.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int frame = 0; frame < 3; ++frame) audio.poll();
}

TEST(SdlAudioTest, TheDeviceOpensOffTheGameThreadAndBecomesTheBackEndOnAPoll) {
    struct Case {
        const char* driver;
        bool plays;
    };
    for (const Case c : {Case{"dummy", true}, Case{"no_such_driver", false}}) {
        SCOPED_TRACE(c.driver);
        AudioDriver driver(c.driver);
        const std::uint64_t since = Log::lastSeq();
        // The menus' sea, asked for before there is a device; its clip is made for the device.
        Music::setAmbience("ambience", 0.3f);
        {
            SdlAudio audio;
            audio.open();
            // Nothing is handed to the game before its own thread has polled.
            EXPECT_EQ(Audio::backend(), nullptr);
            pollUntilSettled(audio);
            EXPECT_EQ(audio.playing(), c.plays);
            EXPECT_EQ(Audio::backend(), c.plays ? static_cast<AudioBackend*>(audio.mixer()) : nullptr);
            EXPECT_EQ(Music::sink(), c.plays ? static_cast<MusicSink*>(audio.mixer()) : nullptr);
            // Without a device it says so once, however many frames poll.
            EXPECT_EQ(linesStartingWith("sound: ", since), c.plays ? 0 : 1);
            // With one, FluidSynth (loaded by that thread, not linked) plays the music.
            if (c.plays) EXPECT_TRUE(audio.mixer()->hasSynth());
            EXPECT_EQ(linesStartingWith("music: ", since), 0);
            if (c.plays) EXPECT_EQ(audio.mixer()->voiceCount(), 1u);  // the ambience plays
        }
        Music::resetForTests();
        EXPECT_EQ(Audio::backend(), nullptr);
        EXPECT_EQ(Music::sink(), nullptr);
        EXPECT_EQ(linesStartingWith("sound: ", since), c.plays ? 0 : 1);
    }
}

TEST(SdlAudioTest, AGameThatEndsWhileTheDeviceOpensStillSaysWhyItHadNoSound) {
    AudioDriver driver("no_such_driver");
    const std::uint64_t since = Log::lastSeq();
    {
        SdlAudio audio;
        audio.open();
    }  // closed before any poll
    EXPECT_EQ(linesStartingWith("sound: no audio device", since), 1);
    EXPECT_EQ(Audio::backend(), nullptr);
}

}  // namespace
}  // namespace ts

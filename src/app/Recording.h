#pragma once
// Recordings of a game: the frame times and what reached the game's controls each frame (keys,
// presses and releases of on-screen buttons, stick positions, touch axes, drags), with the seed,
// the platform, the first scene and the stored settings it started from. Played back in order,
// headless or in the window, a recording gives the same game frame for frame.
//
// The file is text, one line each:
//   tideshift recording 1
//   seed N | platform android|desktop | start SCENE | level N | setting KEY VALUE
//   frame DT WIDTH HEIGHT
//     key NAME EVENTS      (d down, u up, in order: "du" is a tap within the frame)
//     pre down|up PATH [over]     a press before the frame (devices, bindings)
//     press down|up PATH [over]   a press by a player at the frame's start
//     stick PATH H V | touch NAME V | drag PATH DX DY touching|lifted
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "platform/core/Types.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/input/Input.h"

namespace ts {

class Button;

struct RecordedPress {
    bool down = true;
    bool over = true;
    std::string path;
};

struct RecordedFrame {
    double dt = 0.0;
    int width = 0, height = 0;
    std::vector<std::pair<Key, std::string>> keys;
    std::vector<RecordedPress> pre, presses;
    std::vector<std::pair<std::string, Vec2>> sticks;  // only those that changed
    std::vector<std::pair<std::string, float>> touch;  // only those that changed
    struct Drag {
        std::string path;
        Vec2 amount{0.0f};
        bool touching = false;
    };
    std::vector<Drag> drags;
};

struct Recording {
    std::uint64_t seed = 0;
    bool android = false;
    std::string startScene;
    int level = 0;  // "LevelNo" when the game started
    std::map<std::string, int> settings;
    std::vector<RecordedFrame> frames;

    bool save(const std::string& file, std::string& error) const;
    // A file that cannot be read or is damaged is reported by name and line.
    static std::optional<Recording> load(const std::string& file, std::string& error);
};

// Records a game as it is played: wraps the platform (frame times, what the devices and bindings
// did before each frame) and watches the frame (what players did at its start).
class Recorder {
public:
    explicit Recorder(Recording header);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Add `first()` before any player's system and `last()` after them all.
    FrameSystem* first() { return &first_; }
    FrameSystem* last() { return &last_; }
    // The platform to run the loop on.
    Platform& wrap(Platform& inner);

    const Recording& recording() const { return recording_; }

private:
    enum class Phase { Outside, Devices, Players, Scripts };
    struct Wrapper : Platform {
        Recorder* r = nullptr;
        Platform* inner = nullptr;
        bool beginFrame(World& w) override;
        double frameSeconds() override;
        void endFrame(World& w) override { inner->endFrame(w); }
        void finish(World& w) override { inner->finish(w); }
        int exitCode() const override { return inner->exitCode(); }
    };
    struct First : FrameSystem {
        Recorder* r = nullptr;
        void beforeUpdate(World&) override;
    };
    struct Last : FrameSystem {
        Recorder* r = nullptr;
        void beforeUpdate(World& w) override;
        void afterLateUpdate(World& w) override;
    };
    void pressed(Button& b, bool down, bool over);
    void recordKeys();

    Recording recording_;
    Wrapper wrapper_;
    First first_;
    Last last_;
    Phase phase_ = Phase::Outside;
    std::vector<bool> held_;
    std::map<std::string, Vec2> sticks_;
    std::map<std::string, float> touch_;
};

// Plays a recording back: the platform side (frame times, keys, the presses before each frame)
// and a system to add before any other (the players' part at the start of each frame).
class Replayer : public FrameSystem {
public:
    explicit Replayer(Recording recording);
    ~Replayer() override;

    // Headless: frames at the recorded times, the recorded screen size.
    std::unique_ptr<Platform> headlessPlatform();
    // In the window: the window's own events are pumped (to draw and to close it), its input is
    // replaced by the recording's, and the frames are paced to the recorded times.
    std::unique_ptr<Platform> windowPlatform(std::unique_ptr<Platform> window);

    void beforeUpdate(World& w) override;

    const Recording& recording() const { return recording_; }
    bool finished() const { return next_ >= recording_.frames.size(); }
    // Presses or sticks that named an object the replay could not find (the replay went astray).
    const std::vector<std::string>& misses() const { return misses_; }

    // Starts the next frame: its keys and the presses before it. False when none is left.
    bool beginFrame(World& w);
    double frameSeconds() const;
    // The keys the recording holds, pressed again (after the window's own input was set aside).
    void restoreHeld();

private:
    void applyKeys(const RecordedFrame& f);
    void press(World& w, const RecordedPress& p);

    Recording recording_;
    std::size_t next_ = 0;
    const RecordedFrame* current_ = nullptr;
    std::vector<bool> held_;
    std::vector<std::string> misses_;
};

}  // namespace ts

#pragma once
// Scenarios: text files of steps that drive a headless run frame by frame and check what
// happened. One step a line; '#' starts a comment (at the start of a line, or after a blank).
//
//   frames N | seconds S | load SCENE
//   press PATH | call PATH Type.Operation [ARG]
//   key down|up|held NAME | axis NAME VALUE | drag PATH DX DY | joystick PATH H V
//   set KEY VALUE
//   expect setting KEY VALUE | expect log "TEXT" | expect scene NAME
//   expect active PATH yes|no | expect text PATH "TEXT" | expect timescale V
//   dump settings|objects|log | screenshot FILE.png
//
// Paths: "Canvas/Panel/Button" (the first segment names a root), "Parent/#2" (a child by
// index), "tag:MainCamera" and "type:TimeController" (the first active object with that tag or
// component), and paths below either. Arguments may be quoted "like this" with \n, \t, \" and
// \\ escapes.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/HeadlessDevice.h"
#include "platform/input/Input.h"

namespace ts {

class GameObject;
class HeadlessDevice;
class World;

struct ScenarioStep {
    enum class Kind {
        Frames,
        Seconds,
        Load,
        Press,
        Call,
        Key,
        Axis,
        Drag,
        Joystick,
        Set,
        ExpectSetting,
        ExpectLog,
        ExpectScene,
        ExpectActive,
        ExpectText,
        ExpectTimescale,
        Dump,
        Screenshot,
    };
    enum class KeyAction { Down, Up, Held };
    enum class DumpWhat { Settings, Objects, Log };

    Kind kind = Kind::Frames;
    int line = 0;
    std::string source;  // the line as written, without its comment

    std::string path;       // object path; scene, axis or setting name; expected text
    std::string component;  // call: type name
    std::string operation;  // call: operation name
    std::string arg;        // call: argument
    bool hasArg = false;
    std::string text;  // expected text or log line
    long long frames = 0;
    double x = 0.0, y = 0.0;  // seconds, axis value, drag or joystick amounts, time scale
    int value = 0;            // setting value
    bool yes = false;         // expect active
    Key key = Key::Unknown;
    KeyAction keyAction = KeyAction::Down;
    DumpWhat dump = DumpWhat::Log;
};

struct Scenario {
    std::string name;  // file name used in messages
    std::vector<ScenarioStep> steps;
};

// Parses the whole text before anything runs. On a malformed line returns false with
// "NAME:LINE: message" in `error`.
bool parseScenario(std::string_view text, std::string name, Scenario& out, std::string& error);
// Reads and parses a file; a file that cannot be read is reported by name.
bool loadScenarioFile(const std::filesystem::path& file, Scenario& out, std::string& error);

// Finds the object a path names. When nothing matches, returns null and says where the path
// stopped matching in `why`.
GameObject* resolvePath(const World& world, std::string_view path, std::string* why = nullptr);
// Checks a path's shape without a world (empty segments, bad indices, misplaced tag:/type:).
bool validPathSyntax(std::string_view path, std::string* why = nullptr);

// One line per object in scene order: path, active|inactive, tag=, pos=, text=, fill= (filled
// images), alpha=, interactable=no.
void dumpObjects(const World& world, std::ostream& out);

// What a scenario drives: keys for the next frame, the frame clock, and pictures of the frames
// (in the window; a headless run has none to take).
class ScenarioDevice {
public:
    virtual ~ScenarioDevice() = default;
    virtual void queueKey(Key key, HeadlessDevice::KeyEvent event) = 0;
    // Starts a frame's input: what was queued goes in.
    virtual void beginFrame() = 0;
    virtual double frameSeconds() const = 0;
    // Saves the next frame drawn as a PNG. False, with why, when there is no window.
    virtual bool screenshot(const std::string& file, std::string& why) = 0;
};

// The headless devices behind the scenario seam.
class HeadlessScenarioDevice : public ScenarioDevice {
public:
    explicit HeadlessScenarioDevice(HeadlessDevice& device) : device_(device) {}
    void queueKey(Key key, HeadlessDevice::KeyEvent event) override { device_.queueKey(key, event); }
    void beginFrame() override { device_.beginFrame(); }
    double frameSeconds() const override { return device_.frameSeconds(); }
    bool screenshot(const std::string&, std::string& why) override {
        why = "a headless run draws no frames; run the scenario without --headless to take pictures";
        return false;
    }

private:
    HeadlessDevice& device_;
};

// Runs a parsed scenario against a world, a step at a time, between frames.
class ScenarioRunner {
public:
    ScenarioRunner(Scenario scenario, ScenarioDevice& device, std::ostream& out, std::ostream& err);

    // What can only be checked against the world: every scene named by load / expect scene is
    // registered. On failure returns false with "NAME:LINE: message".
    bool validate(const World& world, std::string& error) const;

    // Runs the steps up to the next frame and starts that frame's input. False when the
    // scenario has ended (passed or failed).
    bool nextFrame(World& world);
    // After the loop. If the game quit before the scenario ended, the remaining checks still
    // run (frames can no longer pass). Prints the verdict.
    void finish(World& world);

    bool failed() const { return failed_; }
    int exitCode() const { return failed_ ? 1 : 0; }
    unsigned long long framesRun() const { return framesRun_; }

private:
    bool execute(World& world, const ScenarioStep& step);
    double framesFor(double seconds) const;
    bool fail(const ScenarioStep& step, const std::string& found);

    Scenario scenario_;
    ScenarioDevice& device_;
    std::ostream& out_;
    std::ostream& err_;
    std::size_t next_ = 0;
    long long framesLeft_ = 0;
    unsigned long long framesRun_ = 0;
    std::uint64_t startSeq_ = 0;
    std::uint64_t logMark_ = 0;
    bool failed_ = false;
    // A picture was asked for and its frame has not been drawn yet (the line that asked).
    int pictureLine_ = 0;
};

}  // namespace ts

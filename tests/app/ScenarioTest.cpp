#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/HeadlessPlatform.h"
#include "app/Scenario.h"
#include "content/TestScene.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace ts {
namespace {

// One faulty script and what its error must say. The name becomes part of the test name, so it
// must be unique and hold only letters, digits or underscores. Lines count from 1, with comments
// and blank lines included: "# header", an empty line and then "frames" gives 3.
struct MalformedCase {
    const char* name;
    const char* text;
    int line;
    const char* mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MalformedCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class ScenarioParseTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(ScenarioParseTest, NamesTheLineAndTheProblem) {
    const auto& c = GetParam();
    Scenario s;
    std::string error;
    // An error text means something only after a refusal, so the test stops here if the script was
    // accepted.
    ASSERT_FALSE(parseScenario(c.text, "demo.scn", s, error));
    EXPECT_NE(error.find("demo.scn:" + std::to_string(c.line) + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, ScenarioParseTest,
    ::testing::Values(
        MalformedCase{"UnknownStep", "frames 1\njump 3\n", 2, "unknown step \"jump\""},
        MalformedCase{"MissingFrames", "# header\n\nframes\n", 3, "missing argument"},
        MalformedCase{"FramesNotANumber", "frames 2x\n", 1, "whole number"},
        MalformedCase{"NegativeFrames", "frames -1\n", 1, "whole number"},
        MalformedCase{"SecondsNotANumber", "seconds soon\n", 1, "number"},
        MalformedCase{"UnknownKey", "key down Escape\nkey down Esc\n", 2, "unknown key name \"Esc\""},
        MalformedCase{"UnknownKeyAction", "key press Escape\n", 1, "down, up or held"},
        MalformedCase{"TooManyArguments", "press A B\n", 1, "too many arguments"},
        MalformedCase{"EmptyPathSegment", "press Canvas//Button\n", 1, "empty segment"},
        MalformedCase{"BadChildIndex", "press Canvas/#x\n", 1, "child index"},
        MalformedCase{"TagInsidePath", "press Canvas/tag:Player\n", 1, "only start a path"},
        MalformedCase{"CallWithoutType", "call Canvas Add\n", 1, "Type.Operation"},
        MalformedCase{"SettingNotANumber", "set TotalCash lots\n", 1, "whole number"},
        MalformedCase{"SettingOutOfRange", "set TotalCash 99999999999\n", 1, "whole number"},
        MalformedCase{"ActiveNotYesNo", "expect active Canvas maybe\n", 1, "yes or no"},
        MalformedCase{"UnknownCheck", "expect colour Canvas red\n", 1, "unknown check"},
        MalformedCase{"UnclosedQuote", "expect log \"unterminated\n", 1, "not closed"},
        MalformedCase{"UnknownEscape", "expect text Canvas \"a\\q\"\n", 1, "unknown escape"},
        MalformedCase{"UnknownDump", "dump everything\n", 1, "settings, objects or log"},
        MalformedCase{"AxisWithoutValue", "axis Vertical\n", 1, "missing argument"},
        MalformedCase{"DragNotFinite", "drag Canvas/DragPad 1 nan\n", 1, "number"},
        // Beyond float range, or far beyond what the control can mean.
        MalformedCase{"AxisBeyondFloats", "axis Vertical 1e39\n", 1, "the axis value must be from"},
        MalformedCase{"JoystickPastItsRim", "joystick Canvas/Stick 0 1.5\n", 1,
                      "the second amount must be from -1 to 1"},
        MalformedCase{"DragBeyondFloats", "drag Canvas/DragPad -1e300 0\n", 1, "must be from"},
        // Control bytes come back written out, never raw.
        MalformedCase{"ControlBytesEchoed", "frames 1\nbell\a\x1b[2J\n", 2, "bell\\x07\\x1b[2J"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioParse, ReadsQuotesEscapesAndComments) {
    Scenario s;
    std::string error;
    // The backslashes are doubled for C++, so the parser itself receives \n and \" as two
    // characters each and has to decode them.
    const char* text =
        "# a comment line\n"
        "call Canvas/#1 TestCounter.SetLabel \"two words\\n\\\"q\\\"\"  # trailing comment\n"
        "expect text Canvas/#1 plain\n"
        "   \n"
        "key held Left\n";
    ASSERT_TRUE(parseScenario(text, "t", s, error)) << error;
    ASSERT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(s.steps[0].line, 2);
    // A # inside a word is part of the path, while the # after the blanks further on starts a
    // comment.
    EXPECT_EQ(s.steps[0].path, "Canvas/#1");
    EXPECT_EQ(s.steps[0].component, "TestCounter");
    EXPECT_EQ(s.steps[0].operation, "SetLabel");
    EXPECT_EQ(s.steps[0].arg, "two words\n\"q\"");
    // The source keeps the escapes as typed and drops the trailing comment with the blanks before
    // it. Failure messages can then quote the line as its writer knows it.
    EXPECT_EQ(s.steps[0].source, "call Canvas/#1 TestCounter.SetLabel \"two words\\n\\\"q\\\"\"");
    EXPECT_EQ(s.steps[1].text, "plain");
    EXPECT_EQ(s.steps[2].key, Key::Left);
    EXPECT_EQ(s.steps[2].keyAction, ScenarioStep::KeyAction::Held);
}

// The test scene, loaded and run for one frame, with an in-memory store and a quiet console.
class ScenarioRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::resetForTests();
        Settings::resetForTests();
        Log::setConsoleEnabled(false);
        registerTestScene(world);
        // This only asks for the scene, which is built in the first frame. That is why the scripts
        // here nearly all start with "frames 1".
        world.loadScene(kTestSceneName);
    }
    // The log is shared by the whole test process, so the next test must find the console switched
    // on again.
    void TearDown() override { Log::setConsoleEnabled(true); }

    // Returns what runScenario returns: 0 for a pass, non-zero for a failure. A script that does
    // not parse fails the test and gives -1, so a typing error in a test is not mistaken for a
    // failed check. Both streams are emptied first, so they hold the newest run only, while world,
    // settings and log carry over from the run before.
    int run(const std::string& text) {
        Scenario s;
        std::string error;
        if (!parseScenario(text, "t.scn", s, error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        out.str("");
        err.str("");
        return runScenario(world, s, out, err);
    }

    World world;
    std::ostringstream out, err;
};

// A window's side of the seam: pictures are taken, each of the next frame drawn.
class PictureDevice : public ScenarioDevice {
public:
    void queueKey(Key, HeadlessDevice::KeyEvent) override {}
    void beginFrame() override {
        ++frames;
        for (const std::string& f : asked) taken.push_back({f, frames});
        asked.clear();
    }
    double frameSeconds() const override { return 1.0 / 60.0; }
    bool screenshot(const std::string& file, std::string&) override {
        asked.push_back(file);
        return true;
    }
    int frames = 0;
    std::vector<std::string> asked;                  // waiting for their frame
    std::vector<std::pair<std::string, int>> taken;  // file, the frame it is of
};

// A picture asked for is of the next frame drawn, so one asked for last gets that frame too; if
// the game quits before it, the scenario fails rather than passing without its picture.
TEST_F(ScenarioRunTest, EveryPictureAskedForGetsItsFrame) {
    struct Case {
        const char* name;
        const char* text;
        bool quitAfterFirstFrame;
        int frames;        // drawn in all
        int pictureFrame;  // the frame the picture is of; 0: none taken
        bool passes;
    } cases[] = {
        {"between frames", "frames 2\nscreenshot p.png\nframes 3\n", false, 5, 3, true},
        {"the last step", "frames 2\nscreenshot p.png\n", false, 3, 3, true},
        {"first and last", "screenshot p.png\n", false, 1, 1, true},
        {"the game quits first", "frames 1\nscreenshot p.png\nframes 4\n", true, 1, 0, false},
    };
    for (const Case& c : cases) {
        Scenario s;
        std::string error;
        ASSERT_TRUE(parseScenario(c.text, "pictures.scn", s, error)) << error;
        PictureDevice device;
        out.str("");
        err.str("");
        ScenarioRunner runner(s, device, out, err);
        while (runner.nextFrame(world)) {
            world.runFrame(1.0 / 60.0);
            if (c.quitAfterFirstFrame) break;
        }
        runner.finish(world);
        EXPECT_EQ(device.frames, c.frames) << c.name;
        if (c.pictureFrame) {
            ASSERT_EQ(device.taken.size(), 1u) << c.name;
            EXPECT_EQ(device.taken[0].second, c.pictureFrame) << c.name;
        } else {
            EXPECT_TRUE(device.taken.empty()) << c.name;
        }
        EXPECT_EQ(runner.failed(), !c.passes) << c.name << ": " << out.str() << err.str();
        if (!c.passes)
            EXPECT_NE(err.str().find("pictures.scn:2: failed: no screenshot"), std::string::npos)
                << err.str();
    }
}

TEST_F(ScenarioRunTest, ResolvesPathsByNameIndexTagAndType) {
    ASSERT_EQ(run("frames 1\n"), 0) << err.str();
    // The result is compared by its full path, so a lookup by index, tag or type shows which
    // object it really met. "#0" alone counts among the root objects, and "type:Button/Label" goes
    // on by name from the first active Button, which is AddButton.
    struct Case {
        const char* path;
        const char* expected;  // path of the object found; null: nothing
    } cases[] = {
        {"Canvas/CountLabel", "Canvas/CountLabel"},
        {"Canvas/#0", "Canvas/CountLabel"},
        {"Canvas/#1/#0", "Canvas/AddButton/Label"},
        {"#0", "GameController"},
        {"tag:GameController", "GameController"},
        {"tag:Player", "Probe"},
        {"type:TestCounter", "GameController"},
        {"type:Joystick", "Canvas/Stick"},
        {"type:DragArea/DragLabel", "Canvas/DragPad/DragLabel"},
        // Inactive objects are reached by path; tag: and type: see only active ones.
        {"Canvas/PausePanel/Resume/Label", "Canvas/PausePanel/Resume/Label"},
        {"Canvas/#99", nullptr},
        {"Nowhere", nullptr},
        {"tag:Nobody", nullptr},
        {"type:Nothing", nullptr},
        {"type:Button/Label", "Canvas/AddButton/Label"},
    };
    for (const auto& c : cases) {
        std::string why;
        GameObject* o = resolvePath(world, c.path, &why);
        if (c.expected) {
            // ASSERT, because the next line dereferences the object.
            ASSERT_NE(o, nullptr) << c.path << ": " << why;
            EXPECT_EQ(o->path(), c.expected) << c.path;
        } else {
            EXPECT_EQ(o, nullptr) << c.path;
            // A path that leads nowhere must also give a reason, since the user of a script sees
            // nothing else to go by.
            EXPECT_FALSE(why.empty()) << c.path;
        }
    }
}

// The inactive twin is created first, so simply taking the first match would return the wrong one.
// When both are inactive the first created is found.
TEST_F(ScenarioRunTest, PrefersTheActiveOfTwoRootsWithOneName) {
    ASSERT_EQ(run("frames 1\n"), 0);
    GameObject* hidden = world.createObject("Twin");
    hidden->setActive(false);
    GameObject* shown = world.createObject("Twin");
    EXPECT_EQ(resolvePath(world, "Twin"), shown);
    shown->setActive(false);
    EXPECT_EQ(resolvePath(world, "Twin"), hidden);
}

// Presses and calls act at once: the script has no frames step between them and the checks. The
// buttons add 1 and 5 to give 6, and the call adds 4 more.
TEST_F(ScenarioRunTest, PassingScenarioDrivesButtonsOperationsAndKeys) {
    int rc =
        run("frames 1\n"
            "expect scene Test_Scene\n"
            "press Canvas/AddButton\n"
            "press Canvas/AddFiveButton\n"
            "expect text Canvas/CountLabel \"6\"\n"
            "expect setting TestCount 6\n"
            "call tag:GameController TestCounter.AddAmount 4\n"
            "call type:TestCounter TestCounter.SetLabel \"a \\\"b\\\"\"\n"
            "expect text Canvas/CountLabel \"a \\\"b\\\"\"\n"
            "call tag:GameController TestCounter.SetTimeScale 0.25\n"
            "expect timescale 0.25\n"
            "set Other 3\n"
            "expect setting Other 3\n");
    EXPECT_EQ(rc, 0) << err.str();
    // SetLabel replaced the text on screen but not the count, which is 6 + 4 = 10.
    EXPECT_EQ(Settings::getInt("TestCount"), 10);
    EXPECT_NE(out.str().find("passed"), std::string::npos);
}

// A second addition of 2147483647 must stay at that value. After "set TestCount 0" the counter has
// to start from the stored 0: had it kept its own maximum, adding -2147483648 would give -1 and
// not the minimum expected at the end.
TEST_F(ScenarioRunTest, ExtremeAmountsPinTheStoredCounterInsteadOfWrapping) {
    EXPECT_EQ(run("frames 1\n"
                  "call tag:GameController TestCounter.AddAmount 2147483647\n"
                  "call tag:GameController TestCounter.AddAmount 2147483647\n"
                  "expect setting TestCount 2147483647\n"
                  "expect text Canvas/CountLabel \"2147483647\"\n"
                  "set TestCount 0\n"
                  "call tag:GameController TestCounter.AddAmount -2147483648\n"
                  "call tag:GameController TestCounter.AddAmount -1\n"
                  "expect setting TestCount -2147483648\n"),
              0)
        << err.str();
}

// The script holds the raw escape and bell bytes. A terminal would act on them if the failed line
// were echoed as it is, so the message has to spell them out.
TEST_F(ScenarioRunTest, FailedLinesShowControlBytesWrittenOut) {
    EXPECT_EQ(run("frames 1\nexpect log \"\x1b]0;owned\x07\"\n"), 1);
    EXPECT_EQ(err.str().find('\x1b'), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find('\x07'), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("\\x1b]0;owned\\x07"), std::string::npos) << err.str();
}

// A key step takes effect in the frame that follows, so a frames step must stand between it and
// the checks. The three further frames show that one key press does not change the panel again.
TEST_F(ScenarioRunTest, KeyDownIsSeenAsWentDownInTheNextFrame) {
    EXPECT_EQ(run("frames 1\n"
                  "key down Escape\n"
                  "frames 1\n"
                  "expect log \"escape down\"\n"
                  "expect active Canvas/PausePanel yes\n"
                  "frames 3\n"
                  "expect active Canvas/PausePanel yes\n"),
              0)
        << err.str();
}

TEST_F(ScenarioRunTest, KeysReachButtonsThroughTheDesktopBindings) {
    ASSERT_EQ(run("frames 1\n"), 0);
    // The test ties no key to this button itself; Space must reach it through the platform's own
    // bindings.
    GameObject* fire = world.createObject("FireButton", world.findByName("Canvas"));
    fire->addComponent<Button>()->bind(world.findByName("GameController")->getComponent<TestCounter>(),
                                       "Add");
    // Two frames pass with the key down, but the count of 1 shows that a single press fires once.
    EXPECT_EQ(run("key down Space\nframes 2\nexpect setting TestCount 1\n"), 0) << err.str();
}

// Drag and axis values are read while frames run, so each is followed by frames or seconds before
// its effect is checked.
TEST_F(ScenarioRunTest, DragAndAxisReachTheScene) {
    EXPECT_EQ(run("frames 1\n"
                  "drag Canvas/DragPad 10 -4\n"
                  "frames 2\n"
                  "expect text Canvas/DragPad/DragLabel \"drag 10,-4\"\n"
                  "axis Vertical 1\n"
                  "seconds 0.5\n"
                  "axis Vertical 0\n"
                  "frames 5\n"),
              0)
        << err.str();
    // Full axis for 0.5 seconds moves the object 0.5 up. The five frames after the axis went back
    // to 0 must add nothing.
    EXPECT_NEAR(world.findByName("Probe")->transform().position().y, 0.5f, 1e-4f);
}

TEST_F(ScenarioRunTest, JoystickKeepsItsValueUntilChanged) {
    // One joystick step has to last through the whole second. The ten frames after it is centred
    // would add about 0.33 at full speed, far beyond the tolerance below.
    EXPECT_EQ(run("frames 1\njoystick Canvas/Stick 0 1\nseconds 1\njoystick Canvas/Stick 0 0\nframes 10\n"),
              0)
        << err.str();
    // Moved forward (+Z) at 2 units per second for one second.
    EXPECT_NEAR(world.findByName("Probe")->transform().position().z, 2.0f, 1e-3f);
}

TEST_F(ScenarioRunTest, PressFailsOnButtonsAFingerCouldNotPress) {
    // The order of the rows matters: the first must run before any frame has built the scene, and
    // all rows share one world.
    struct Case {
        const char* script;
        const char* found;
    } cases[] = {
        {"press Canvas/AddButton\n", "no root object is named \"Canvas\""},  // the scene is not built yet
        {"frames 1\npress Canvas/PausePanel/Resume\n", "inactive"},
        {"frames 1\npress Canvas/LockedButton\n", "not interactable"},
        {"frames 1\npress Canvas/CountLabel\n", "has no Button"},
        {"frames 1\npress Canvas/Missing\n", "no child named \"Missing\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_NE(err.str().find(c.found), std::string::npos) << err.str();
        // A refused press must not run the button's action either.
        EXPECT_EQ(Settings::getInt("TestCount"), 0) << c.script;
    }
}

TEST_F(ScenarioRunTest, FailedCheckNamesLineAndWhatWasFoundAndStopsTheRun) {
    int rc =
        run("frames 1\n"
            "press Canvas/AddButton\n"
            "expect text Canvas/CountLabel \"2\"\n"
            "press Canvas/AddButton\n");
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.str().find("t.scn:3: failed: expect text Canvas/CountLabel \"2\" (found \"1\")"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(Settings::getInt("TestCount"), 1);  // nothing ran after the failure
    EXPECT_EQ(out.str().find("passed"), std::string::npos);
}

TEST_F(ScenarioRunTest, FailedChecksOfEachKindReportWhatWasFound) {
    // An empty scene gives the load step in the last row a valid name to ask for.
    world.registerScene("Empty", [](World&) {});
    struct Case {
        const char* script;
        const char* found;
    } cases[] = {
        {"frames 1\nexpect setting TestCount 4\n", "found 0"},
        {"frames 1\nexpect scene Other\n", "no scene is named"},  // caught before running
        {"frames 1\nexpect active Canvas/PausePanel yes\n", "found inactive"},
        {"frames 1\nexpect active Canvas/PausePanel/Resume yes\n", "an ancestor is inactive"},
        {"frames 1\nexpect timescale 0.5\n", "found 1"},
        {"frames 1\ncall Canvas TestCounter.Add\n", "has no TestCounter"},
        {"frames 1\ncall tag:GameController TestCounter.Jump\n", "operations: Add, AddAmount"},
        {"frames 1\ncall tag:GameController TestCounter.AddAmount lots\n", "whole number"},
        {"frames 1\ncall tag:GameController TestCounter.Add 3\n", "takes no argument"},
        {"load Empty\nexpect scene Empty\n", "a load is pending"},
    };
    // The last row leaves a load pending that a later frame would carry out, so it has to stay at
    // the end: the rows above need the test scene.
    for (const auto& c : cases) {
        int rc = run(c.script);
        // Any non-zero result will do, because one of the rows is refused before the run starts.
        EXPECT_NE(rc, 0) << c.script;
        EXPECT_NE(err.str().find(c.found), std::string::npos) << c.script << "\n" << err.str();
    }
}

TEST_F(ScenarioRunTest, ExpectLogLooksOnlySinceThePreviousExpectLog) {
    EXPECT_EQ(run("frames 1\npress Canvas/AddButton\nexpect log \"count 1\"\nexpect log \"count 1\"\n"), 1);
    EXPECT_NE(err.str().find("t.scn:4:"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("since the previous expect log"), std::string::npos) << err.str();

    // Lines logged before the scenario began do not count.
    Log::info("count 7");
    EXPECT_EQ(run("frames 1\nexpect log \"count 7\"\n"), 1);

    // The line looked for need not be the newest.
    EXPECT_EQ(run("frames 1\ncall tag:GameController TestCounter.SetLabel x\npress Canvas/AddButton\n"
                  "expect log \"label x\"\npress Canvas/AddButton\nexpect log \"count 3\"\n"),
              0)
        << err.str();
}

// The label gets a real line break, which the dump writes as \n so that each object keeps to one
// line.
TEST_F(ScenarioRunTest, DumpObjectsListsEveryObjectInSceneOrder) {
    ASSERT_EQ(run("frames 1\ncall tag:GameController TestCounter.SetLabel \"a\\nb\"\ndump objects\n"), 0)
        << err.str();
    std::string dump = out.str();
    const char* lines[] = {
        "GameController active tag=GameController pos=1,2,3\n",
        "Probe active tag=Player pos=0,0,0\n",
        "Canvas active pos=0,0,0\n",
        "Canvas/CountLabel active pos=0,0,0 text=\"a\\nb\" alpha=1\n",
        "Canvas/LockedButton active pos=0,0,0 alpha=1 interactable=no\n",
        "Canvas/HealthBar active pos=0,0,0 fill=0.5 alpha=1\n",
        "Canvas/PausePanel inactive pos=0,0,0 alpha=0.85\n",
        "Canvas/PausePanel/Resume/Label inactive pos=0,0,0 text=\"Resume\" alpha=1\n",
    };
    // Each row must be found no earlier than the row before it, which checks the order. The table
    // is a selection, so other objects such as AddButton may stand in between.
    std::size_t last = 0;
    for (const char* l : lines) {
        std::size_t at = dump.find(l);
        ASSERT_NE(at, std::string::npos) << l << "in:\n" << dump;
        EXPECT_GE(at, last) << l;
        last = at;
    }
}

// B is set before A, yet the dump must list A first: the settings come out in order of name, not
// in the order they were written.
TEST_F(ScenarioRunTest, DumpSettingsAndLog) {
    Log::info("before the run");
    ASSERT_EQ(run("set B 2\nset A -1\nframes 1\npress Canvas/AddButton\ndump settings\ndump log\n"), 0);
    std::string dump = out.str();
    EXPECT_NE(dump.find("A=-1\nB=2\nTestCount=1\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("count 1\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("before the run"), std::string::npos) << dump;
}

// The game has quit before the script starts, so its 100 frames cannot be run as asked. The error
// must mention that and also the result of the check after it, which shows that the quit did not
// end the script early.
TEST_F(ScenarioRunTest, ChecksAfterAQuitStillRun) {
    ASSERT_EQ(run("frames 1\n"), 0);
    Application::quit();
    EXPECT_EQ(run("frames 100\nexpect setting TestCount 5\n"), 1);
    EXPECT_NE(err.str().find("the game quit"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("found 0"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace ts

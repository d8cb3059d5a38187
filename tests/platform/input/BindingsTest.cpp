/*
 * Checks that keys and controller input work the on-screen controls as a finger would, and that
 * the table tying inputs to controls is parsed, checked and replaced by the built-in one when
 * unusable. In the scene tests, input is set on Input or GamePad, an update of the bindings
 * carries it to buttons, joysticks or the touch axis, and the test reads clicks or values. The
 * input classes hold shared state, so the fixture resets them around each test. The table tests
 * need no scene and work on text, files and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/Bindings.h"
#include "platform/input/ControlName.h"
#include "platform/log/Log.h"
#include "platform/touch/TouchInput.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UiFixture.h"

namespace ts {
namespace {

class BindingsTest : public ::testing::Test, protected test::UiScene {
protected:
    // Built from the default table, so the keys used in these tests must stay bound there.
    InputBindings bindings{BindingTable::defaults()};

    void SetUp() override {
        Input::reset();
        GamePad::reset();
        TouchInput::reset();
    }
    void TearDown() override {
        Input::reset();
        GamePad::reset();
        TouchInput::reset();
    }
    // The update comes before beginFrame so that it still sees the presses and releases made since
    // the last frame.
    void frame() {
        bindings.update(world);
        Input::beginFrame();
    }
    // Takes two frames because the button goes down in the first and clicks in the second, when
    // the key is released.
    void tapKey(Key k) {
        Input::press(k);
        frame();
        Input::release(k);
        frame();
    }
    void tapPad(PadButton b) {
        GamePad::setButton(b, true);
        frame();
        GamePad::setButton(b, false);
        frame();
    }
};

TEST_F(BindingsTest, KeyControllerAndFingerReachTheSameButton) {
    Button* fire = button("FireButton", Vec2(1700, 200));
    // Drops whatever callbacks the button came with, so that each press adds exactly one to the
    // count.
    fire->clickCallbacks.clear();
    fire->clickCallbacks.push_back([&] { ++clicks; });
    tapKey(Key::Space);
    tapPad(PadButton::A);
    PointerInput finger;
    // The finger goes straight to the button by position, without a frame of the bindings. One
    // click each from key, pad and finger makes three.
    finger.down(1, Vec2(1700, 200), 1920, 1080);
    finger.up(1, Vec2(1700, 200), 1920, 1080);
    EXPECT_EQ(clicks, 3);
}

TEST_F(BindingsTest, AKeyPressesOnlyWhatAFingerCouldPress) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing and get the scene and
        // button as arguments.
        void (*setup)(test::UiScene&, Button&);
        int clicks;
    };
    const Case cases[] = {
        {"shown and interactable", [](test::UiScene&, Button&) {}, 1},
        {"hidden", [](test::UiScene&, Button& b) { b.gameObject().setActive(false); }, 0},
        {"parent hidden", [](test::UiScene&, Button& b) { b.gameObject().parent()->setActive(false); }, 0},
        {"not interactable", [](test::UiScene&, Button& b) { b.interactable = false; }, 0},
        {"button disabled", [](test::UiScene&, Button& b) { b.setEnabled(false); }, 0},
        {"under a full-screen advert",
         [](test::UiScene& s, Button&) {
             // Centred at (960, 540) and as large as the 1920 by 1080 screen, so it covers the
             // button and takes the touch.
             s.element("Advert", Vec2(960, 540), Vec2(1920, 1080))->addComponent<Image>();
         },
         0},
        {"under a see-through layer that takes no touches",
         [](test::UiScene& s, Button&) {
             s.element("Vignette", Vec2(960, 540), Vec2(1920, 1080))->addComponent<Image>()->raycastTarget =
                 false;
         },
         1},
        {"under its own icon",
         [](test::UiScene& s, Button& b) {
             // The icon is a child of the button, and a hit on a child still counts for the
             // button, unlike the advert's.
             s.element("Icon", Vec2(1800, 1000), Vec2(50), &b.gameObject())->addComponent<Image>();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene and bindings, because the setup hides, disables or covers
        // things that would spoil the next case.
        test::UiScene scene;
        InputBindings b(BindingTable::defaults());
        int n = 0;
        Button* pause = scene.button("PauseButton", Vec2(1800, 1000), Vec2(100), &n);
        c.setup(scene, *pause);
        Input::press(Key::P);
        b.update(scene.world);
        Input::release(Key::P);
        b.update(scene.world);
        EXPECT_EQ(n, c.clicks);
        // No beginFrame runs in this loop, so the key state is cleared by hand before the next
        // case.
        Input::reset();
    }
}

TEST_F(BindingsTest, HeldKeyHoldsTheButtonAndReleaseClicks) {
    Button* fire = button("FireButton", Vec2(1700, 200));
    Input::press(Key::Space);
    frame();
    EXPECT_TRUE(fire->held());
    // A second frame without a new press shows that the hold follows the key's state and not just
    // the moment it went down.
    frame();
    EXPECT_TRUE(fire->held());
    EXPECT_EQ(clicks, 0);
    Input::release(Key::Space);
    frame();
    EXPECT_FALSE(fire->held());
    EXPECT_EQ(clicks, 1);
}

TEST_F(BindingsTest, ABindingFindsTheShownOneOfTwoSameNamedButtons) {
    int carClicks = 0, roboClicks = 0;
    Button* car = button("CarFire", Vec2(1700, 200), Vec2(100), &carClicks);
    // The bindings look for this name instead of the object's own, so two objects can stand for
    // one control. They share a position too, which leaves visibility to decide between them.
    car->gameObject().addComponent<ControlName>("FireButton");
    Button* robo = button("RoboFire", Vec2(1700, 200), Vec2(100), &roboClicks);
    robo->gameObject().addComponent<ControlName>("FireButton");
    car->gameObject().setActive(false);
    tapKey(Key::Space);
    EXPECT_EQ(roboClicks, 1);
    car->gameObject().setActive(true);
    robo->gameObject().setActive(false);
    tapKey(Key::Space);
    EXPECT_EQ(carClicks, 1);
}

TEST_F(BindingsTest, APressThatShowsAnotherBoundButtonDoesNotPressItToo) {
    Button* pause = button("PauseButton", Vec2(1800, 1000), Vec2(100));
    Button* resume = button("ResumeButton", Vec2(960, 540), Vec2(300, 100));
    resume->gameObject().setActive(false);
    int paused = 0, resumed = 0;
    // The click hides this button and shows the other while the bindings are still being updated.
    // If the same press could go on to a button that has just appeared, resumed would already be 1
    // after the first tap.
    pause->clickCallbacks = {[&] {
        ++paused;
        pause->gameObject().setActive(false);
        resume->gameObject().setActive(true);
    }};
    resume->clickCallbacks = {[&] {
        ++resumed;
        resume->gameObject().setActive(false);
        pause->gameObject().setActive(true);
    }};
    tapKey(Key::P);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 0);
    // Now only Resume is shown, so this press must reach it and must not go on to Pause, which its
    // click brings back.
    tapPad(PadButton::Start);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(paused, 1);
}

TEST_F(BindingsTest, KeysAndSticksDriveTheJoystickAndLetGoOfIt) {
    Joystick* stick = joystick("Joystick1", Vec2(300, 300));
    Input::press(Key::W);
    Input::press(Key::D);
    frame();
    // Up and right together give (1, 1), of length 1.414, and dividing by that length leaves
    // 0.7071 on each axis.
    EXPECT_NEAR(stick->verticalValue(), 0.7071f, 1e-3f);  // diagonal clamps to the unit circle
    EXPECT_NEAR(stick->horizontalValue(), 0.7071f, 1e-3f);
    Input::release(Key::W);
    Input::release(Key::D);
    // Letting go must write a zero once, or the stick would stay at its last value.
    frame();
    EXPECT_EQ(stick->value(), Vec2(0.0f));

    GamePad::setAxis(PadAxis::LeftX, -0.1f);  // inside the dead zone
    frame();
    EXPECT_EQ(stick->value(), Vec2(0.0f));
    GamePad::setAxis(PadAxis::LeftX, -1.0f);
    frame();
    EXPECT_NEAR(stick->horizontalValue(), -1.0f, 1e-5f);

    // Idle bindings leave a finger's value alone.
    GamePad::setAxis(PadAxis::LeftX, 0.0f);
    // Uses up the zero that the binding writes on letting go. Without this frame it would land
    // after setValue and wipe out the 0.3.
    frame();
    stick->setValue(Vec2(0.3f, 0.2f));
    frame();
    EXPECT_NEAR(stick->horizontalValue(), 0.3f, 1e-5f);
}

TEST_F(BindingsTest, KeysAndTheRightStickFeedTheTouchAxis) {
    Input::press(Key::E);
    frame();
    // A held key counts as full travel, 1, which the axis's scale turns into 10. The stick at -1
    // gives -10 through the same scale.
    EXPECT_FLOAT_EQ(TouchInput::getAxis("horizontalTouch"), 10.0f);
    Input::release(Key::E);
    GamePad::setAxis(PadAxis::RightX, -1.0f);
    frame();
    EXPECT_FLOAT_EQ(TouchInput::getAxis("horizontalTouch"), -10.0f);
    GamePad::setAxis(PadAxis::RightX, 0.0f);
    frame();
    // A centred stick must bring the axis back to 0, not leave the last turn running.
    EXPECT_FLOAT_EQ(TouchInput::getAxis("horizontalTouch"), 0.0f);
}

TEST_F(BindingsTest, FocusWalksTheButtonsInReadingOrderAndPressesOne) {
    int a = 0, b = 0, c = 0;
    // Level2 is made before Level1 on purpose, so the order must come from position: the higher
    // row first, as y grows upwards, and left to right within it. That gives Level1, Level2, Back.
    button("Level2", Vec2(700, 800), Vec2(200, 100), &b);
    button("Level1", Vec2(300, 800), Vec2(200, 100), &a);
    button("Back", Vec2(300, 200), Vec2(200, 100), &c);
    tapKey(Key::Return);  // nothing focused yet: nothing happens
    EXPECT_EQ(a + b + c, 0);
    tapKey(Key::Tab);
    tapKey(Key::Return);
    EXPECT_EQ(a, 1);
    // The pad moves the same focus that Tab set, so it goes on from Level1 to Level2.
    tapPad(PadButton::DpadRight);
    tapPad(PadButton::A);
    EXPECT_EQ(b, 1);
    tapKey(Key::Tab);
    // Stops the test here if nothing is focused, since the lines below follow the pointer.
    ASSERT_NE(bindings.focused(), nullptr);
    EXPECT_EQ(bindings.focused()->gameObject().name(), "Back");
    EXPECT_TRUE(bindings.focused()->hovered);
    tapKey(Key::Tab);  // wraps round
    EXPECT_EQ(bindings.focused()->gameObject().name(), "Level1");
}

// Keys the game's controls answer to as shipped; the built-in table must give them too.
void expectShippedControls(const BindingTable& t) {
    // Each control needs at least the key listed here and may have more.
    const struct {
        const char* control;
        Key key;
    } shipped[] = {{"FireButton", Key::Space}, {"TransformButton", Key::T}, {"PauseButton", Key::P},
                   {"RestartButton", Key::R},  {"NextLevelButton", Key::N}, {"MainMenuButton", Key::M}};
    for (const auto& s : shipped) {
        auto b = std::find_if(t.buttons.begin(), t.buttons.end(),
                              [&](const ButtonBinding& x) { return x.control == s.control; });
        // Protects the use of b below. It leaves only this helper, so the calling test carries on.
        ASSERT_NE(b, t.buttons.end()) << s.control;
        EXPECT_NE(std::find(b->keys.begin(), b->keys.end(), s.key), b->keys.end()) << s.control;
    }
    EXPECT_FALSE(t.axes.empty());
}

TEST(BindingTableTest, ShippedFileMatchesTheBuiltInTable) {
    std::string error;
    std::ifstream in(std::string(TS_DATA_DIR) + "/config/bindings.toml");
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto table = BindingTable::parse(text, "bindings.toml", &error);
    ASSERT_TRUE(table) << error;
    BindingTable builtIn = BindingTable::defaults();
    // The sizes must match before the loop, which reads both tables by the same index. The order
    // of the entries therefore has to agree as well.
    ASSERT_EQ(table->buttons.size(), builtIn.buttons.size());
    ASSERT_EQ(table->axes.size(), builtIn.axes.size());
    EXPECT_GE(builtIn.buttons.size(), 5u);
    for (std::size_t i = 0; i < builtIn.buttons.size(); ++i) {
        // Names and keys are compared entry by entry, while the axes are compared by number alone.
        EXPECT_EQ(table->buttons[i].control, builtIn.buttons[i].control);
        EXPECT_EQ(table->buttons[i].keys, builtIn.buttons[i].keys);
    }
    expectShippedControls(*table);
    expectShippedControls(builtIn);
}

TEST(BindingTableTest, ABrokenTableNamesFileLineAndFix) {
    struct Case {
        const char* text;
        const char* mustSay;
    };
    const Case cases[] = {
        {"[[button]]\ncontrol = \"FireButton\"\nkeys = [\"Spce\"]\n",
         "bindings.toml:3: unknown key \"Spce\""},
        {"[[button]]\nkeys = [\"Space\"]\n", "needs control"},
        {"[[button]]\ncontrol = \"X\"\npad = [\"Z\"]\n", "unknown pad input \"Z\""},
        {"[[axis]]\njoystick = \"Joystick1\"\naxis = \"sideways\"\n", "bindings.toml:3: axis must be"},
        {"[[axis]]\npositive = [\"D\"]\n", "needs joystick"},
        {"[[button]]\ncontrol = \"X\"\nkey = [\"A\"]\n", "unknown field \"key\""},
        {"[[button]\ncontrol = \"X\"\n", "bindings.toml:1:"},
        {"[[axis]]\ntouch = \"horizontalTouch\"\nscale = \"big\"\n", "scale must be a number"},
        {"[[button]]\ncontrol = \"X\"\nkeys = [\"F11\"]\n",
         "bindings.toml:3: F11 in keys is kept by the window"},
        // Beyond float range: would turn what the axis drives into infinity and NaN.
        {"[[axis]]\ntouch = \"horizontalTouch\"\nscale = 1e39\n",
         "bindings.toml:3: scale must be a number from"},
        {"[[axis]]\njoystick = \"Joystick1\"\naxis = \"vertical\"\nscale = -1e3\n",
         "scale must be a number from"},
        // Text that crashes the TOML reader itself: a character it mistakes for a kind of blank,
        // and a table header without a name.
        {"[[button]]\ncontrol = \"FireButton\"\xcb\xba\n", "bindings.toml:2: the character U+02FA"},
        {"[{", "bindings.toml:1: a table header holds a name"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Parsing must give no table at all, even if only one field is wrong, and put the reason
        // in error.
        EXPECT_FALSE(BindingTable::parse(c.text, "bindings.toml", &error)) << c.text;
        EXPECT_NE(error.find(c.mustSay), std::string::npos) << "got: " << error;
    }
}

TEST(BindingTableTest, LoadingABrokenFileFallsBackToTheBuiltInTable) {
    std::string path = ::testing::TempDir() + "/broken_bindings.toml";
    {
        // The inner block closes the stream, so the text is on disk before the table is loaded.
        std::ofstream out(path);
        out << "[[button]]\ncontrol = \"FireButton\"\nkeys = [\"NoSuchKey\"]\n";
    }
    BindingTable t = BindingTable::load(path);
    EXPECT_EQ(t.buttons.size(), BindingTable::defaults().buttons.size());
    expectShippedControls(t);
    // A file that does not exist must give the same working table as a broken one.
    BindingTable missing = BindingTable::load(path + ".missing");
    EXPECT_EQ(missing.buttons.size(), BindingTable::defaults().buttons.size());
    expectShippedControls(missing);
}

TEST(BindingTableTest, AFileThatGivesNoBindingsIsReportedAndTheBuiltInTableUsed) {
    const std::string dir = ::testing::TempDir() + "/bindings_cases";
    std::filesystem::remove_all(dir);
    // Makes a folder with the name of a table file, for the row whose text is null.
    std::filesystem::create_directories(dir + "/folder.toml");
    struct Case {
        const char* name;
        const char* text;  // null: the path is a folder
        const char* mustSay;
    };
    // The last three are valid TOML, yet they bind no button or axis. Keys for moving the focus do
    // not count as a binding.
    const Case cases[] = {
        {"folder.toml", nullptr, "is a folder"},
        {"empty.toml", "", "binds no control"},
        {"comments.toml", "# nothing bound yet\n\n", "binds no control"},
        {"focus_only.toml", "[focus]\nnext = [\"Tab\"]\n", "binds no control"},
    };
    const std::size_t builtInButtons = BindingTable::defaults().buttons.size();
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        if (c.text) std::ofstream(path) << c.text;
        // The log keeps lines from earlier tests, so only those numbered after this mark are
        // looked at.
        const auto seq = Log::lastSeq();
        BindingTable t = BindingTable::load(path);
        EXPECT_EQ(t.buttons.size(), builtInButtons) << c.name;
        std::vector<std::string> errors;
        for (const auto& line : Log::history())
            if (line.seq > seq && line.level == LogLevel::Error) errors.push_back(line.text);
        // Exactly one error per load, and the check also guards errors[0] below. That line has to
        // name the file, the reason and the table used instead.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.mustSay), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("built-in bindings"), std::string::npos) << errors[0];
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ts

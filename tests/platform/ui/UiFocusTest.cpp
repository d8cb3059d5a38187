/*
 * Checks moving the focus and clicking buttons by keyboard and game pad. Each step changes the
 * state in Input or GamePad and then calls UiFocus::update, which reads that state and moves the
 * focus, holds or clicks a button, or presses Escape on the pad's behalf. For keys,
 * Input::beginFrame comes first in a step, so that presses and releases count as new for one
 * update only. All three are shared state, reset around each test.
 */
#include <gtest/gtest.h>

#include "platform/input/GamePad.h"
#include "platform/input/Input.h"
#include "platform/ui/UiFixture.h"

namespace ts {
namespace {

// A 2 x 2 grid of buttons in a focus scope; one frame is one UiFocus::update after the keys.
class UiFocusTest : public ::testing::Test, protected test::UiScene {
public:
    // Public because the case table forms member pointers through UiFocusTest, which C++ does not
    // allow from the derived test class for protected members.
    Button *topLeft, *topRight, *bottomLeft, *bottomRight;
    void SetUp() override {
        Input::reset();
        GamePad::reset();
        UiFocus::reset();
        canvas->addComponent<FocusScope>();
        // The creation order is the scene order that Tab follows, while the arrow keys go by
        // position; y grows upwards, so 700 is the top row.
        topLeft = button("TopLeft", Vec2(600, 700));
        topRight = button("TopRight", Vec2(1300, 700));
        bottomLeft = button("BottomLeft", Vec2(600, 300));
        bottomRight = button("BottomRight", Vec2(1300, 300));
    }
    void TearDown() override {
        Input::reset();
        GamePad::reset();
        UiFocus::reset();
    }
    // Two whole frames, one with the key going down and one with it coming up, since some actions
    // happen only on release.
    void tapKey(Key k) {
        Input::beginFrame();
        Input::press(k);
        UiFocus::update();
        Input::beginFrame();
        Input::release(k);
        UiFocus::update();
    }
};

TEST_F(UiFocusTest, KeysWalkTheButtonsByPlaceAndOrder) {
    struct Case {
        const char* name;
        Key key;
        bool shift;
        Button* UiFocusTest::*from;
        Button* UiFocusTest::*to;
    };
    const Case cases[] = {
        {"right", Key::Right, false, &UiFocusTest::topLeft, &UiFocusTest::topRight},
        {"down", Key::Down, false, &UiFocusTest::topRight, &UiFocusTest::bottomRight},
        {"left", Key::Left, false, &UiFocusTest::bottomRight, &UiFocusTest::bottomLeft},
        {"up", Key::Up, false, &UiFocusTest::bottomLeft, &UiFocusTest::topLeft},
        {"nothing further up", Key::Up, false, &UiFocusTest::topLeft, &UiFocusTest::topLeft},
        {"tab in scene order", Key::Tab, false, &UiFocusTest::topRight, &UiFocusTest::bottomLeft},
        {"tab wraps", Key::Tab, false, &UiFocusTest::bottomRight, &UiFocusTest::topLeft},
        {"shift-tab goes back", Key::Tab, true, &UiFocusTest::topLeft, &UiFocusTest::bottomRight},
    };
    for (const auto& c : cases) {
        UiFocus::setFocus(this->*c.from);
        // Pressed before the tap, so Shift is still held when Tab goes down; the frame started
        // within tapKey ends only its "just pressed" state.
        if (c.shift) Input::press(Key::LeftShift);
        tapKey(c.key);
        // Otherwise Shift would stay down for any case added after this one.
        Input::release(Key::LeftShift);
        EXPECT_EQ(UiFocus::focused(), this->*c.to) << c.name;
    }
}

TEST_F(UiFocusTest, FirstKeyShowsTheFocusAndReturnClicksOnRelease) {
    tapKey(Key::Down);
    // Nothing had the focus, so the first key only reveals it at the first button. Had Down also
    // moved it, it would be at BottomLeft.
    EXPECT_EQ(UiFocus::focused(), topLeft);
    EXPECT_EQ(clicks, 0);
    Input::beginFrame();
    Input::press(Key::Return);
    UiFocus::update();
    EXPECT_TRUE(topLeft->held()) << "the pressed look shows while the key is down";
    EXPECT_EQ(clicks, 0);
    Input::beginFrame();
    Input::release(Key::Return);
    UiFocus::update();
    EXPECT_EQ(clicks, 1);
    topLeft->interactable = false;
    // The button still has the focus, so only its interactable flag holds the click back.
    tapKey(Key::Return);
    EXPECT_EQ(clicks, 1) << "a button that cannot be pressed is not clicked by the keys either";
}

TEST_F(UiFocusTest, ControllerMovesPressesAndGoesBack) {
    GamePad::setAxis(PadAxis::LeftX, 0.9f);
    UiFocus::update();  // shows the focus
    UiFocus::update();  // held stick: no repeat
    EXPECT_EQ(UiFocus::focused(), topLeft);
    // The stick must return to the middle before it can step again; the second push then moves one
    // button to the right.
    GamePad::setAxis(PadAxis::LeftX, 0.0f);
    UiFocus::update();
    GamePad::setAxis(PadAxis::LeftX, 0.9f);
    UiFocus::update();
    EXPECT_EQ(UiFocus::focused(), topRight);
    GamePad::setButton(PadButton::A, true);
    UiFocus::update();
    GamePad::setButton(PadButton::A, false);
    UiFocus::update();
    EXPECT_EQ(clicks, 1);
    // Starts a new frame before the update that presses Escape. Called after it, this would clear
    // the very key-down state that is checked next.
    Input::beginFrame();
    GamePad::setButton(PadButton::B, true);
    UiFocus::update();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape)) << "pad B is the back key in menus";
    Input::beginFrame();
    GamePad::setButton(PadButton::B, false);
    UiFocus::update();
    EXPECT_TRUE(Input::getKeyUp(Key::Escape));
}

TEST_F(UiFocusTest, APanelOverTheMenuHoldsTheFocusUntilItCloses) {
    // Brings up the focus on the menu, so that there is a place to return to when the panel
    // closes.
    tapKey(Key::Tab);
    ASSERT_EQ(UiFocus::focused(), topLeft);
    GameObject* panel = element("ExitPanel", Vec2(960, 540), Vec2(800, 500));
    panel->addComponent<Image>();
    panel->addComponent<FocusScope>();
    GameObject* yesObj = element("Yes", Vec2(760, 400), Vec2(200, 100), panel);
    yesObj->addComponent<Image>();
    auto* yes = yesObj->addComponent<Button>();
    GameObject* noObj = element("No", Vec2(1160, 400), Vec2(200, 100), panel);
    noObj->addComponent<Image>();
    auto* no = noObj->addComponent<Button>();
    // Without this the scope would have to pick for itself; No is the second button, so the check
    // below can tell the set choice from the first in order.
    panel->getComponent<FocusScope>()->firstFocus = no;
    UiFocus::update();
    EXPECT_EQ(UiFocus::focused(), no) << "the panel's own first choice";
    // Yes lies 400 units left of No at the same height.
    tapKey(Key::Left);
    EXPECT_EQ(UiFocus::focused(), yes);
    tapKey(Key::Tab);
    // Two Tabs go through both panel buttons and arrive back at Yes; a walk that included the menu
    // would end elsewhere.
    tapKey(Key::Tab);
    EXPECT_EQ(UiFocus::focused(), yes) << "the menu under the panel is out of reach";
    panel->setActive(false);
    UiFocus::update();
    EXPECT_EQ(UiFocus::focused(), topLeft) << "closing the panel hands the focus back to the menu";
}

TEST_F(UiFocusTest, ScreensWithoutAScopeKeepTheirKeys) {
    // With no enabled scope left, Tab, Return and pad B must all pass without effect: no focus, no
    // click and no Escape.
    canvas->getComponent<FocusScope>()->setEnabled(false);
    tapKey(Key::Tab);
    tapKey(Key::Return);
    GamePad::setButton(PadButton::B, true);
    Input::beginFrame();
    UiFocus::update();
    EXPECT_EQ(UiFocus::focused(), nullptr);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Input::getKey(Key::Escape));
}

}  // namespace
}  // namespace ts

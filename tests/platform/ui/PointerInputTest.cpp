/*
 * Drives PointerInput with presses, moves, releases and hovers, and checks which widget of a small
 * scene reacts. A press picks its target, and later calls with the same finger id act on that
 * target until the release. Button clicks are counted through callbacks, while a drag area gathers
 * movement and publishes it when UiSystem::beginFrame runs. A drag area may also feed a named axis
 * in TouchInput, which is shared state and is therefore reset after each test.
 */
#include <gtest/gtest.h>

#include "platform/touch/TouchInput.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UiFixture.h"

namespace ts {
namespace {

class PointerInputTest : public ::testing::Test, protected test::UiScene {
protected:
    PointerInput pointers;
    // Axis values live outside the fixture, so one test's values would otherwise still be there
    // for the next.
    void TearDown() override { TouchInput::reset(); }
    void tap(Vec2 p, long long id = 1) {
        pointers.down(id, p, 1920, 1080);
        pointers.up(id, p, 1920, 1080);
    }
};

TEST_F(PointerInputTest, HitTestSkipsWhatAFingerCannotReach) {
    struct Case {
        const char* name;
        void (*setup)(Button& under, Button& over);
        int underClicks, overClicks;
    };
    const Case cases[] = {
        {"the later sibling is on top", [](Button&, Button&) {}, 0, 1},
        {"an inactive element is not hit", [](Button&, Button& over) { over.gameObject().setActive(false); },
         1, 0},
        {"a disabled graphic is not hit",
         [](Button&, Button& over) { over.gameObject().getComponent<Image>()->setEnabled(false); }, 1, 0},
        {"a non-interactable button still blocks what is under it",
         [](Button&, Button& over) { over.interactable = false; }, 0, 0},
        {"a graphic that is no raycast target lets the touch through",
         [](Button&, Button& over) { over.gameObject().getComponent<Image>()->raycastTarget = false; }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case keeps a changed button from affecting later cases. The fixture's
        // own scene holds nothing but its canvas here.
        test::UiScene scene;
        int under = 0, over = 0;
        Button* a = scene.button("Under", Vec2(500, 500), Vec2(200, 100), &under);
        Button* b = scene.button("Over", Vec2(520, 500), Vec2(200, 100), &over);
        c.setup(*a, *b);
        PointerInput p;
        // Under spans x 400 to 600 and Over spans 420 to 620, so 510 lies inside both, and only
        // the stacking order and the case's change decide who gets the click.
        p.down(1, Vec2(510, 500), 1920, 1080);
        p.up(1, Vec2(510, 500), 1920, 1080);
        EXPECT_EQ(under, c.underClicks);
        EXPECT_EQ(over, c.overClicks);
    }
}

TEST_F(PointerInputTest, AHigherCanvasIsHitFirst) {
    int back = 0, front = 0;
    button("Back", Vec2(300, 300), Vec2(200), &back);
    GameObject* popup = world.createObject("Popup");
    popup->addComponent<Canvas>()->sortOrder = 5;
    auto* pr = popup->addComponent<UiRect>();
    // The popup is stretched over the whole screen because Shade's position counts from its
    // parent's lower-left corner; this way (300, 300) means the same point for Shade and for Back.
    pr->anchorMin = Vec2(0);
    pr->anchorMax = Vec2(1);
    pr->size = Vec2(0);
    GameObject* shade = element("Shade", Vec2(300, 300), Vec2(400), popup);
    shade->addComponent<Image>();
    auto* fb = shade->addComponent<Button>();
    fb->clickCallbacks.push_back([&] { ++front; });
    // The popup canvas is created after but also sorts higher; a lower sort order puts it under.
    tap(Vec2(300, 300));
    EXPECT_EQ(front, 1);
    // Shade spans 100 to 500 each way and covers Back completely, so Back can only get this click
    // once the popup is sorted beneath the main canvas.
    popup->getComponent<Canvas>()->sortOrder = -1;
    tap(Vec2(300, 300));
    EXPECT_EQ(back, 1);
}

TEST_F(PointerInputTest, AClickNeedsTheReleaseOverTheSameButton) {
    Button* b = button("Fire", Vec2(300, 300));
    pointers.down(1, Vec2(300, 300), 1920, 1080);
    EXPECT_TRUE(b->held());
    // The button spans x 200 to 400, so this point is well outside it. The release there must
    // still end the hold, but without a click.
    pointers.move(1, Vec2(900, 900), 1920, 1080);
    pointers.up(1, Vec2(900, 900), 1920, 1080);
    EXPECT_FALSE(b->held());
    EXPECT_EQ(clicks, 0);
    // A cancelled press must not spoil the next one: a plain tap with the same id clicks again.
    tap(Vec2(300, 300));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, TwoFingersHoldTwoControlsAtOnce) {
    Button* fire = button("Fire", Vec2(1700, 200));
    Joystick* stick = joystick("Joystick1", Vec2(300, 300));
    pointers.down(1, Vec2(300, 300), 1920, 1080);
    pointers.move(1, Vec2(350, 300), 1920, 1080);
    pointers.down(2, Vec2(1700, 200), 1920, 1080);
    // The finger moved 50 units to the right and the radius is 100, which gives 0.5.
    EXPECT_NEAR(stick->horizontalValue(), 0.5f, 1e-5f);
    EXPECT_TRUE(fire->held());
    pointers.move(1, Vec2(300, 900), 1920, 1080);  // far outside: clamped to full deflection
    // 600 units up over a radius of 100 would be 6 without the clamp.
    EXPECT_NEAR(stick->verticalValue(), 1.0f, 1e-5f);
    pointers.up(1, Vec2(300, 900), 1920, 1080);
    // Lifting finger 1 centres the stick but must leave finger 2's hold on the button alone.
    EXPECT_EQ(stick->value(), Vec2(0.0f));
    EXPECT_TRUE(fire->held());
    pointers.up(2, Vec2(1700, 200), 1920, 1080);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, DragAreasReportPerFrameMovementAndFeedTheirAxis) {
    GameObject* field = element("TouchField", Vec2(960, 540), Vec2(800, 600));
    auto* drag = field->addComponent<DragArea>();
    drag->touchAxis = "horizontalTouch";
    drag->touchAxisScale = 0.5f;
    TouchInput::reset();
    pointers.down(3, Vec2(900, 500), 1920, 1080);
    pointers.move(3, Vec2(930, 510), 1920, 1080);
    pointers.move(3, Vec2(940, 520), 1920, 1080);
    UiSystem::beginFrame(0.016f, 0.016f);
    // Both moves fall into one frame and add up: 30 + 10 across and 10 + 10 up. The axis then gets
    // 40 * 0.5 = 20.
    EXPECT_EQ(drag->dragAmount(), Vec2(40, 20));
    EXPECT_TRUE(drag->touching());
    EXPECT_FLOAT_EQ(TouchInput::getAxis("horizontalTouch"), 20.0f);
    UiSystem::beginFrame(0.016f, 0.016f);  // finger held still
    EXPECT_EQ(drag->dragAmount(), Vec2(0));
    EXPECT_FLOAT_EQ(TouchInput::getAxis("horizontalTouch"), 0.0f);
    pointers.up(3, Vec2(940, 520), 1920, 1080);
    EXPECT_FALSE(drag->touching());
    UiSystem::beginFrame(0.016f, 0.016f);          // lets go of the axis once
    TouchInput::setAxis("horizontalTouch", 3.0f);  // someone else (keys) now owns the axis
    // With no finger down, further frames must not write the axis; a zero written each frame would
    // wipe out the 3.0.
    UiSystem::beginFrame(0.016f, 0.016f);
    UiSystem::beginFrame(0.016f, 0.016f);
    EXPECT_FLOAT_EQ(TouchInput::getAxis("horizontalTouch"), 3.0f);
}

TEST_F(PointerInputTest, HoverHighlightsOnlyAPressableButton) {
    Button* b = button("Play", Vec2(500, 500));
    pointers.hover(Vec2(500, 500), 1920, 1080);
    EXPECT_TRUE(b->hovered);
    pointers.hover(Vec2(1500, 500), 1920, 1080);
    EXPECT_FALSE(b->hovered);
    // The pointer comes back to the same spot as in the first check, so the flag stays off purely
    // because the button cannot be pressed.
    b->interactable = false;
    pointers.hover(Vec2(500, 500), 1920, 1080);
    EXPECT_FALSE(b->hovered);
}

TEST_F(PointerInputTest, ADestroyedButtonUnderAFingerIsForgotten) {
    Button* b = button("Fire", Vec2(300, 300));
    pointers.down(1, Vec2(300, 300), 1920, 1080);
    world.destroy(&b->gameObject());
    // A frame runs between the destroy and the release, so finger 1 is lifted when its target is
    // already gone. The release must not reach the old button, and the finger's entry must still
    // be dropped.
    world.runFrame(1.0 / 60.0);
    pointers.up(1, Vec2(300, 300), 1920, 1080);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(pointers.activeCount(), 0u);
}

}  // namespace
}  // namespace ts

/*
 * Checks element behaviour without drawing: binding button operations by name, limits on the fill
 * amount, fades on game or real time, and anchoring when the window changes. The binding test
 * reads its errors back from the log, which is shared, so it notes the last sequence number and
 * looks only at newer lines. The fade test runs the world first and then hands the world's two
 * frame times to UiSystem::beginFrame.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/log/Log.h"
#include "platform/ui/UiFixture.h"

namespace ts {
namespace {

// Offers one bindable operation.
class Hittable : public Behaviour {
    TS_COMPONENT(Hittable)
public:
    int hits = 0;
    void Hit() { ++hits; }
    void Resume() {}
    // Only names listed here can be bound. Resume does nothing; it gives the error message a
    // second name to list.
    void operations(Operations& ops) override {
        TS_OP(ops, Hit);
        TS_OP(ops, Resume);
    }
};

TEST(UiElementsTest, BindingAnOperationIsCheckedWhenItIsBoundWithOneMessageNamingButtonAndName) {
    const struct {
        const char* operation;
        bool withTarget;
        bool bound;
        const char* message;  // the one error line, when refused
    } cases[] = {
        {"Hit", true, true, ""},
        {"hit", true, false,
         "button Canvas/Start: Hittable has no operation \"hit\"; bind one of: Hit, Resume"},
        {"Jump", true, false, "button Canvas/Start: Hittable has no operation \"Jump\""},
        {"Hit", false, false, "button Canvas/Start: operation \"Hit\" has no target"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        test::UiScene scene;
        auto* target = scene.world.createObject("Target")->addComponent<Hittable>();
        Button* button = scene.button("Start", Vec2(500));
        // Lines from earlier cases remain in the history; this number separates them from what the
        // bind call logs.
        const std::uint64_t since = Log::lastSeq();
        EXPECT_EQ(button->bind(c.withTarget ? target : nullptr, c.operation), c.bound);
        std::vector<std::string> errors;
        for (const LogLine& l : Log::history())
            if (l.seq > since && l.level == LogLevel::Error) errors.push_back(l.text);
        if (c.bound) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        }
        const std::uint64_t beforeClicks = Log::lastSeq();
        scene.world.runFrame(1.0 / 60.0);
        // click() reports true even after a refused binding, since the button itself can still be
        // pressed; only the target's count shows whether the operation ran.
        EXPECT_TRUE(button->click());
        EXPECT_TRUE(button->click());
        EXPECT_EQ(target->hits, c.bound ? 2 : 0);
        for (const LogLine& l : Log::history())  // a refused binding says nothing more when pressed
            if (l.seq > beforeClicks) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    }
}

TEST(UiElementsTest, FillAmountIsClampedToZeroOne) {
    test::UiScene scene;
    auto* img = scene.element("Bar", Vec2(100), Vec2(100))->addComponent<Image>();
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f},     {-0.2f, 0.0f}, {1.7f, 1.0f},
        {0.0f, 0.0f},     {1.0f, 1.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {-INFINITY, 0.0f}};
    for (auto [in, out] : cases) {
        img->setFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out) << in;
    }
    img->setFillAmount(1.0f);
    // Repeated subtraction of 0.1f need not land exactly on zero, so the two extra steps push
    // below it and the result must be exactly 0.
    for (int i = 0; i < 12; ++i) img->setFillAmount(img->fillAmount() - 0.1f);  // ten hits and two more
    EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST(UiElementsTest, GameTimeFadesStandStillAtTimeScaleZeroRealTimeFadesDoNot) {
    test::UiScene scene;
    auto* game = scene.element("Game", Vec2(100), Vec2(100))->addComponent<Image>();
    auto* real = scene.element("Real", Vec2(300), Vec2(100))->addComponent<Image>();
    // The last argument chooses the clock: false follows game time, true real time.
    game->crossFadeAlpha(0.0f, 1.0f, false);
    real->crossFadeAlpha(0.0f, 1.0f, true);
    auto frame = [&](double dt) {
        scene.world.runFrame(dt);
        // Must follow runFrame, which sets both times; the other way round, the fades would
        // advance by the previous frame's times.
        UiSystem::beginFrame(scene.world.frameTime(), scene.world.unscaledFrameTime());
    };
    frame(0.25);
    EXPECT_NEAR(game->fadeAlpha(), 0.75f, 1e-4f);
    scene.world.setTimeScale(0.0f);
    // Half a second passes in real time only, taking that fade from 0.75 to 0.25 while the game
    // fade waits.
    for (int i = 0; i < 2; ++i) frame(0.25);
    EXPECT_NEAR(game->fadeAlpha(), 0.75f, 1e-4f);
    EXPECT_NEAR(real->fadeAlpha(), 0.25f, 1e-4f);
    scene.world.setTimeScale(1.0f);
    frame(0.25);
    frame(0.25);
    frame(0.5);  // past the end: stays at the target
    EXPECT_NEAR(game->fadeAlpha(), 0.0f, 1e-5f);
    EXPECT_NEAR(real->fadeAlpha(), 0.0f, 1e-5f);
    EXPECT_NEAR(game->drawnAlpha(), 0.0f, 1e-5f);
}

TEST(UiElementsTest, AnchoredElementsFollowTheWindow) {
    test::UiScene scene;
    GameObject* corner = scene.world.createObject("Pause", scene.canvas);
    auto* r = corner->addComponent<UiRect>();
    r->anchorMin = r->anchorMax = Vec2(1.0f);  // top-right
    // With the pivot at the element's own top-right corner, the position is the gap between that
    // corner and the window's.
    r->pivot = Vec2(1.0f);
    r->anchoredPosition = Vec2(-20.0f);
    r->size = Vec2(100.0f);
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1920, 1080}, Case{1280, 720}, Case{2400, 1080}, Case{800, 800}}) {
        Screen::setSize(c.w, c.h);
        UiRectArea a = r->area();
        float s = UiRect::canvasScale(c.w, c.h);
        // 20 canvas units in from the top-right corner of the window, whatever its shape.
        EXPECT_NEAR(a.max.x * s, c.w - 20.0f * s, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(a.max.y * s, c.h - 20.0f * s, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(a.size().x, 100.0f, 1e-4f);
    }
    // The screen size is shared, so the reference size is put back for whatever runs next.
    Screen::setSize(1920, 1080);
}

}  // namespace
}  // namespace ts

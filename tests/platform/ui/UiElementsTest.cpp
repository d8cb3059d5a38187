#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/UiFixture.h"

namespace ts {
namespace {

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
    for (int i = 0; i < 12; ++i) img->setFillAmount(img->fillAmount() - 0.1f);  // ten hits and two more
    EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST(UiElementsTest, GameTimeFadesStandStillAtTimeScaleZeroRealTimeFadesDoNot) {
    test::UiScene scene;
    auto* game = scene.element("Game", Vec2(100), Vec2(100))->addComponent<Image>();
    auto* real = scene.element("Real", Vec2(300), Vec2(100))->addComponent<Image>();
    game->crossFadeAlpha(0.0f, 1.0f, false);
    real->crossFadeAlpha(0.0f, 1.0f, true);
    auto frame = [&](double dt) {
        scene.world.runFrame(dt);
        UiSystem::beginFrame(scene.world.frameTime(), scene.world.unscaledFrameTime());
    };
    frame(0.25);
    EXPECT_NEAR(game->fadeAlpha(), 0.75f, 1e-4f);
    scene.world.setTimeScale(0.0f);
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
    Screen::setSize(1920, 1080);
}

}  // namespace
}  // namespace ts

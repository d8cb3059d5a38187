/*
 * Runs a light with MuzzleFlash on it through frames of chosen length and checks its intensity. A
 * table covers single frames, including dim, negative and paused starts; the other tests follow a
 * whole fade and an object that gets its light too late.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "weapons/MuzzleFlash.h"

namespace ts {
namespace {

TEST(MuzzleFlashTest, FadesByFrameTimeAndGoesDarkBelowTheCutOff) {
    struct Case {
        const char* name;
        float start;
        float speed;
        double frame;
        float timeScale;
        float expected;
    };
    // The expected value is start - speed × frame × time scale, put to zero once it falls below
    // 0.05. So 1 - 4 × 0.1 = 0.6 stays, while 0.1 - 0.08 = 0.02 becomes 0. The cut-off also
    // applies when paused, where the fade itself is zero.
    const Case cases[] = {
        {"too dim goes out", 0.04f, 1.0f, 1.0 / 60.0, 1.0f, 0.0f},
        {"full light fades linearly", 1.0f, 1.0f, 0.1, 1.0f, 0.9f},
        {"speed scales the fade", 1.0f, 4.0f, 0.1, 1.0f, 0.6f},
        {"fading past the cut-off goes out", 0.1f, 1.0f, 0.08, 1.0f, 0.0f},
        {"just above the cut-off stays lit", 0.06f, 1.0f, 0.005, 1.0f, 0.055f},
        {"negative goes to dark", -0.5f, 1.0f, 0.1, 1.0f, 0.0f},
        {"paused holds", 0.5f, 1.0f, 0.1, 0.0f, 0.5f},
        {"paused still puts out a dim light", 0.04f, 1.0f, 0.1, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        World w;
        w.setTimeScale(c.timeScale);
        GameObject* o = w.createObject("Flash");
        auto* light = o->addComponent<Light>();
        light->intensity = c.start;
        o->addComponent<MuzzleFlash>()->Speed = c.speed;
        w.runFrame(c.frame);
        EXPECT_NEAR(light->intensity, c.expected, 1e-5f) << c.name;
    }
}

TEST(MuzzleFlashTest, FullFlashIsDarkWithinASecond) {
    World w;
    GameObject* o = w.createObject("Flash");
    auto* light = o->addComponent<Light>();
    o->addComponent<MuzzleFlash>();
    for (int i = 0; i < 30; ++i) w.runFrame(1.0 / 60.0);
    EXPECT_NEAR(light->intensity, 0.5f, 1e-3f);
    // After 56 frames about 0.067 is left, and after 58 about 0.033. Frame 57 lands almost on the
    // cut-off, where rounding could decide, so it is not checked.
    for (int i = 0; i < 26; ++i) w.runFrame(1.0 / 60.0);
    EXPECT_GT(light->intensity, 0.05f);  // still lit at 0.93 s
    for (int i = 0; i < 2; ++i) w.runFrame(1.0 / 60.0);
    EXPECT_EQ(light->intensity, 0.0f);  // out at once past 0.95 s
}

TEST(MuzzleFlashTest, WithoutALightDoesNothing) {
    World w;
    GameObject* o = w.createObject("Flash");
    auto* flash = o->addComponent<MuzzleFlash>();
    w.runFrame(1.0 / 60.0);
    EXPECT_FALSE(flash->lightComp);
    auto* late = o->addComponent<Light>();
    late->intensity = 0.5f;
    w.runFrame(1.0 / 60.0);
    EXPECT_EQ(late->intensity, 0.5f);  // only the light found on the first frame is faded
}

}  // namespace
}  // namespace ts

/*
 * Loads the real gameplay scene for level 1, steps it in frames of a sixtieth of a second, and
 * checks the sounds, bursts, edge flash and camera shake that answer a fight. Most tests change
 * one thing the feedback watches, such as an enemy's health bar, the player's static health or the
 * active form, then run a frame and read the result. Sound counts add up over a test, so later
 * checks expect running totals. One test needs no level and tries the shake on a lone camera; the
 * last two read the countdown and the button icons of the same scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/CombatFeedback.h"
#include "content/GamePlayScene.h"
#include "content/PlayedLevel.h"
#include "content/StubScenes.h"
#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/SharedValues.h"
#include "vehicle/HurdleDetection.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class CombatFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        registerStubScenes(w);
        registerGamePlayScene(w);
        Settings::setInt("LevelNo", 1);
        Settings::setInt("LevelOpen", 1);
        w.loadScene(kGamePlaySceneName);
        // This frame is part of the level's time, so a test that counts from the start begins at
        // kFrame, not at zero.
        w.runFrame(kFrame);
        fb = w.findComponent<CombatFeedback>();
        ASSERT_NE(fb, nullptr);
        // A fatal failure here keeps the test body from running, so the tests can use fb and
        // enemies.front() unchecked.
        ASSERT_FALSE(fb->enemies.empty());
    }
    void TearDown() override { reset(); }
    // Runs both before and after each test, because settings, sound counts and the player's health
    // are reached statically and do not belong to w.
    static void reset() { test::resetGameState(); }
    void seconds(double s) {
        // Rounding keeps a quotient just below a whole number from losing a frame: 0.5 seconds is
        // 30 frames.
        for (long i = std::lround(s / kFrame); i > 0; --i) w.runFrame(kFrame);
    }
    int live(std::string_view name) const {
        int n = 0;
        w.forEachObject([&](GameObject& o) { n += o.name() == name ? 1 : 0; }, false);
        return n;
    }

    World w;
    CombatFeedback* fb = nullptr;
};

TEST_F(CombatFeedbackTest, EveryHitBurstsAndPingsAndAnEmptyBarExplodes) {
    CombatFeedback::Watched& e = fb->enemies.front();
    e.bar->setFillAmount(e.bar->fillAmount() - 0.1f);  // one shot, whatever bar the level gives it
    w.runFrame(kFrame);
    EXPECT_EQ(live("HitBurst"), 1);
    EXPECT_EQ(live("KillBurst"), 0);
    EXPECT_EQ(Audio::countPlays("hit"), 1);
    GameObject* burst = w.findByName("HitBurst");
    ASSERT_NE(burst, nullptr);
    EXPECT_LT(glm::length(burst->transform().position() - e.enemy->transform().position()), 3.0f);

    w.runFrame(kFrame);  // an unchanged bar is no new hit
    // Still 1, since the count covers the whole test and this frame added nothing.
    EXPECT_EQ(Audio::countPlays("hit"), 1);

    e.bar->setFillAmount(0.0f);
    w.runFrame(kFrame);
    EXPECT_EQ(live("KillBurst"), 1);
    EXPECT_EQ(Audio::countPlays("kill"), 1);
    // The shot that empties the bar is a hit as well as a kill, so the hit count goes from 1 to 2.
    EXPECT_EQ(Audio::countPlays("hit"), 2);

    // Bursts clear themselves away once faded.
    seconds(3.0);
    EXPECT_EQ(live("HitBurst"), 0);
    EXPECT_EQ(live("KillBurst"), 0);
}

TEST_F(CombatFeedbackTest, APlayerHitFlashesTheEdgesAndShakesThePictureBriefly) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    seconds(0.5);
    EXPECT_EQ(fb->damageFlash->color.a, 0.0f);
    // Nothing is called on fb: the drop in the shared health value is all it has to notice on the
    // next frame.
    HurdleDetection::health -= 10;
    w.runFrame(kFrame);
    EXPECT_GT(fb->damageFlash->color.a, 0.3f);
    EXPECT_GT(fb->shake(), 0.8f);
    EXPECT_NE(cam->drawnViewMatrix(), cam->viewMatrix());
    seconds(1.0);
    // These comparisons are exact, so the flash and the shake must end at zero and not merely fade
    // close to it.
    EXPECT_EQ(fb->damageFlash->color.a, 0.0f);
    EXPECT_EQ(cam->shake, Vec3(0.0f));
    EXPECT_EQ(cam->drawnViewMatrix(), cam->viewMatrix());
    EXPECT_FALSE(fb->damageFlash->raycastTarget);  // the edge never takes a press from the controls
}

TEST_F(CombatFeedbackTest, ABiteSoundsOnlyWithASharkCloseBy) {
    // Takes the form now in play: the car if it exists and is active, otherwise the robot.
    GameObject* form = fb->car && fb->car->activeInHierarchy() ? fb->car.get() : fb->robot.get();
    ASSERT_NE(form, nullptr);
    CombatFeedback::Watched* shark = nullptr;
    // The last shark in the list is kept, and the loop further down clears the shark flag of all
    // the other entries.
    for (auto& e : fb->enemies)
        if (e.shark) shark = &e;
    ASSERT_NE(shark, nullptr);
    // Every other enemy far away, so only the one placed counts.
    for (auto& e : fb->enemies) e.shark = &e == shark;
    struct Case {
        float distance;
        int bites;
    };
    int expected = 0;
    // The far case comes first: at 20 units the total stays 0, then at 2 units it becomes 1.
    for (Case c : {Case{20.0f, 0}, Case{2.0f, 1}}) {
        shark->enemy->transform().setPosition(form->transform().position() + Vec3(c.distance, 0.0f, 0.0f));
        HurdleDetection::health -= 2;
        // Called directly instead of running a frame, so the world does not step and the shark
        // stays at the distance just set.
        fb->onUpdate();
        expected += c.bites;
        EXPECT_EQ(Audio::countPlays("bite"), expected) << c.distance;
    }
}

TEST_F(CombatFeedbackTest, ChangingFormSoundsTheTransformation) {
    ASSERT_TRUE(fb->car && fb->robot);
    bool carFirst = fb->car->activeInHierarchy();
    w.runFrame(kFrame);
    EXPECT_EQ(Audio::countPlays("transform"), 0);
    // Both forms are switched before the next frame, so that frame sees one finished change and
    // plays one sound.
    fb->car->setActive(!carFirst);
    fb->robot->setActive(carFirst);
    w.runFrame(kFrame);
    EXPECT_EQ(Audio::countPlays("transform"), 1);
}

TEST(CameraShakeTest, MovesOnlyTheDrawnView) {
    World w;
    GameObject* o = w.createObject("cam");
    auto* cam = o->addComponent<Camera>();
    o->transform().setPosition(Vec3(1.0f, 2.0f, 3.0f));
    Mat4 view = cam->viewMatrix();
    // The middle of a 200 by 100 picture. The same ray is taken again under shake, so aiming and
    // presses must not move with the picture.
    Ray ray = cam->screenPointToRay(Vec2(100.0f, 50.0f), 200, 100);
    cam->shake = Vec3(0.1f, -0.05f, 0.0f);
    EXPECT_EQ(cam->viewMatrix(), view);
    Ray shaken = cam->screenPointToRay(Vec2(100.0f, 50.0f), 200, 100);
    EXPECT_EQ(shaken.origin, ray.origin);
    EXPECT_EQ(shaken.direction, ray.direction);
    // A point the camera looks at moves on the picture by the shake.
    Vec4 p = cam->drawnViewMatrix() * Vec4(1.0f, 2.0f, 10.0f, 1.0f);
    Vec4 q = view * Vec4(1.0f, 2.0f, 10.0f, 1.0f);
    // The picture moves against the shake: 0.1 to the right puts the point 0.1 further left, and
    // 0.05 down puts it 0.05 higher.
    EXPECT_NEAR(p.x - q.x, -0.1f, 1e-5f);
    EXPECT_NEAR(p.y - q.y, 0.05f, 1e-5f);
    EXPECT_EQ(o->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

TEST_F(CombatFeedbackTest, TheIntroductionCountsDownThenSaysGo) {
    GameObject* count = w.findByName("Countdown");
    ASSERT_NE(count, nullptr);
    Text* text = count->getComponent<Text>();
    struct Case {
        double at;  // seconds since the level started
        const char* shown;
    };
    double now = kFrame;
    int ticks = 0;
    // The number shown is 5 less the whole seconds passed: at 1.3 it is 4, at 4.9 it is 1, and
    // from 5 seconds on the word takes over.
    for (Case c : {Case{0.2, "5"}, Case{1.3, "4"}, Case{3.5, "2"}, Case{4.9, "1"}, Case{5.2, "GO!"}}) {
        seconds(c.at - now);
        now = c.at;
        EXPECT_EQ(text->text, c.shown) << c.at;
        EXPECT_TRUE(count->activeInHierarchy()) << c.at;
        // Overwritten on each pass, so after the loop it holds the total at 5.2 seconds: one tick
        // for each number from 5 to 1, with "GO!" sounding the pickup instead.
        ticks = Audio::countPlays("countdown_tick");
    }
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(Audio::countPlays("pickup"), 1);
    seconds(1.0);
    EXPECT_FALSE(count->activeInHierarchy());
}

TEST_F(CombatFeedbackTest, EveryHudButtonShowsAnIcon) {
    int buttons = 0;
    GameObject* canvas = w.findByName("HUD");
    ASSERT_NE(canvas, nullptr);
    w.forEachObject([&](GameObject& o) {
        // The search is tied to position 0, which makes it a test for paths that start with
        // "HUD/".
        if (!o.getComponent<Button>() || o.path().rfind("HUD/", 0) != 0) return;
        ++buttons;
        GameObject* icon = o.find("Icon");
        // A failure leaves only the lambda, so the remaining buttons are still checked.
        ASSERT_NE(icon, nullptr) << o.path();
        Text* t = icon->getComponent<Text>();
        EXPECT_EQ(t->face, FontFace::Icons) << o.path();
        EXPECT_FALSE(t->text.empty()) << o.path();
    });
    // Guards against a walk that matches no buttons and would pass without checking an icon.
    EXPECT_GT(buttons, 8);
}

}  // namespace
}  // namespace ts

/*
 * Checks GamePlayUIController2 against a small scene made by hand instead of a loaded level. Each
 * test calls build() to create the objects and wire them into the HUD's fields, then runs frames
 * or calls button handlers directly, and reads the outcome from the objects, the stored settings,
 * the time scale and the audio play counts. The class-wide flags of this HUD are separate from
 * those of GamePlayUIController, though both HUDs reset the same enemy count and health. A handler
 * that loads a scene needs one more frame before the scene name changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hud/GamePlayUIController2.h"
#include "level/GamePlayFixture.h"
#include "platform/maths/Maths.h"
#include "vehicle/HurdleDetection.h"

namespace ts {
namespace {

// A weapon-select HUD with four guns, four robot guns, the car with its engine sound, the
// control sets, the panels, a touch area and the vehicle light.
class GamePlayUIController2Test : public GamePlayFixture {
protected:
    // The scope stays open until the HUD's fields are filled in. The first test finds a gun
    // already selected when build() returns, with no frame run, so the HUD's start-up work has to
    // see complete gun lists.
    void build() {
        World::BuildScope scope(w);
        GameObject* van = w.createObject("PlayerVan");
        van->setTag("PlayerVan");
        light = w.createObject("Light", van);
        light->setActive(false);
        car = w.createObject("PoliceCar");
        carSound = car->addComponent<AudioSource>();
        GameObject* canvas = w.createObject("HUD");
        carControls = w.createObject("CarControls", canvas);
        roboControls = w.createObject("RoboControls", canvas);
        gameControls = w.createObject("GameControls", canvas);
        for (GameObject* set : {carControls, roboControls, gameControls}) set->setActive(false);
        panels = w.createObject("Panels", canvas);
        // Panels are told apart by their order under the parent: the pause test expects child 0 to
        // open.
        for (int i = 0; i < 6; ++i) w.createObject("Panel", panels)->setActive(false);
        field = w.createObject("TouchField", canvas)->addComponent<DragArea>();
        GameObject* o = w.createObject("GamePlayUIController2", canvas);
        o->addComponent<AudioSource>();
        hud = o->addComponent<GamePlayUIController2>();
        for (int i = 0; i < 4; ++i) {
            guns.push_back(w.createObject("Gun" + std::to_string(i), car));
            roboGuns.push_back(w.createObject("RoboGun" + std::to_string(i), car));
            // back() and not [i]: a test may call build() again after resetAll(), and these
            // vectors keep growing. In a second build the first new gun is guns[4].
            hud->GunList.emplace_back(guns.back());
            hud->RoboGunList.emplace_back(roboGuns.back());
        }
        hud->policeCar = car;
        hud->CarControls = carControls;
        hud->roboControls = roboControls;
        hud->gameControls = gameControls;
        hud->allPanels = panels;
        hud->touchField = field;
        hud->btnPress = std::make_shared<AudioClip>(AudioClip{"click", 8000, {0.5f, -0.5f}});
    }

    std::vector<bool> gunsOn(const std::vector<GameObject*>& list) const {
        std::vector<bool> on;
        for (GameObject* g : list) on.push_back(g->activeSelf());
        return on;
    }

    GameObject* light = nullptr;
    GameObject* car = nullptr;
    AudioSource* carSound = nullptr;
    GameObject* carControls = nullptr;
    GameObject* roboControls = nullptr;
    GameObject* gameControls = nullptr;
    GameObject* panels = nullptr;
    DragArea* field = nullptr;
    GamePlayUIController2* hud = nullptr;
    std::vector<GameObject*> guns, roboGuns;
};

// The guns are created active, so the ones that read off here were switched off by the HUD itself.
TEST_F(GamePlayUIController2Test, WithGunSelectedUnwrittenGunZeroAndItsRobotGunAreOn) {
    build();
    const std::vector<bool> first = {true, false, false, false};
    EXPECT_EQ(gunsOn(guns), first);
    EXPECT_EQ(gunsOn(roboGuns), first);
    EXPECT_EQ(hud->Gun.get(), guns[0]);
    ASSERT_EQ(GamePlayUIController2::GunListStatic.size(), 4u);
    EXPECT_EQ(GamePlayUIController2::GunListStatic[3].get(), guns[3]);

    // GunSelect takes no argument and reads the choice from the stored key, so the key must be
    // written before the call.
    Settings::setInt(kGunSelected, 2);
    ASSERT_TRUE(hud->invokeOperation("GunSelect", OpArg::none()));
    const std::vector<bool> third = {false, false, true, false};
    EXPECT_EQ(gunsOn(guns), third);
    EXPECT_EQ(gunsOn(roboGuns), third);
    EXPECT_EQ(hud->Gun.get(), guns[2]);

    Settings::setInt(kGunSelected, 9);  // no such gun: all off, the aimed gun kept
    hud->GunSelect();
    EXPECT_EQ(gunsOn(guns), std::vector<bool>(4, false));
    EXPECT_EQ(hud->Gun.get(), guns[2]);
}

// The shared counters are given leftovers first, so the 0 and 100 below prove a reset at level
// start. The control sets then come on in steps: the common set is checked after 0.35 s and the
// car set after 0.65 s in all.
TEST_F(GamePlayUIController2Test, LevelStartRunsTheCarSequenceAndKeepsItsOwnClassValues) {
    EnemyRobotScript::enemyDead = 4;
    HurdleDetection::health = 3;
    Settings::setInt(kLevelNo, 2);
    build();
    frame();
    EXPECT_TRUE(GamePlayUIController2::isStart);
    EXPECT_TRUE(GamePlayUIController2::isTime);
    EXPECT_TRUE(GamePlayUIController2::isCarSelected);
    EXPECT_FALSE(GamePlayUIController::isStart);  // the level controller's and timer's values
    EXPECT_FALSE(GamePlayUIController::isTime);
    EXPECT_EQ(EnemyRobotScript::enemyDead, 0);
    EXPECT_EQ(HurdleDetection::health, 100);
    EXPECT_TRUE(carSound->enabled());
    EXPECT_FALSE(gameControls->activeSelf());
    seconds(0.35);
    EXPECT_TRUE(gameControls->activeSelf());
    EXPECT_FALSE(carControls->activeSelf());
    seconds(0.3);
    EXPECT_TRUE(carControls->activeSelf());
    EXPECT_FALSE(roboControls->activeSelf());
}

// The press and the release get a frame each, so one full key stroke is played whichever of the
// two the HUD reacts to.
TEST_F(GamePlayUIController2Test, BackKeyPausesOnlyWhileNotPaused) {
    build();
    frame();
    Input::press(Key::Escape);
    frame();
    Input::beginFrame();
    Input::release(Key::Escape);
    frame();
    EXPECT_TRUE(hud->isPaused);
    EXPECT_EQ(w.timeScale(), 0.0f);
    EXPECT_TRUE(panels->child(0)->activeSelf());
    EXPECT_FALSE(carSound->enabled());
    EXPECT_FALSE(GamePlayUIController2::isTime);
    EXPECT_EQ(Audio::countPlays("click"), 1);

    Input::beginFrame();
    Input::press(Key::Escape);
    frame();
    Input::beginFrame();
    Input::release(Key::Escape);
    frame();
    EXPECT_EQ(Audio::countPlays("click"), 1);  // on the pause panel the key does nothing

    hud->OnButtonResumeLevel();
    EXPECT_TRUE(carSound->enabled());
    EXPECT_FALSE(panels->child(0)->activeSelf());
    EXPECT_EQ(w.timeScale(), 1.0f);
}

// Three separate runs, each on a fresh world after resetAll(). The time scale is checked before
// the frame that loads the scene, because the handler itself must undo the freeze.
TEST_F(GamePlayUIController2Test, MainMenuGoesToMainMenuAndNextLevelFollowsTheGameplayHud) {
    build();
    Settings::setInt(kLevelNo, 6);
    Settings::setInt(kLevelOpen, 6);
    frame();
    hud->OnButtonNextLevel();
    EXPECT_EQ(Settings::getInt(kLevelNo), 7);
    EXPECT_EQ(Settings::getInt(kLevelOpen), 7);
    frame();
    EXPECT_EQ(w.activeSceneName(), "Objective_Scene");

    resetAll();
    build();
    // Level 10 is the last one, so the stored number stays at 10 and the level selection is loaded
    // in place of a briefing.
    Settings::setInt(kLevelNo, 10);
    frame();
    w.setTimeScale(0.0f);
    hud->OnButtonNextLevel();
    EXPECT_EQ(w.timeScale(), 1.0f);
    frame();
    EXPECT_EQ(w.activeSceneName(), "Level_Selection");
    EXPECT_EQ(Settings::getInt(kLevelNo), 10);

    resetAll();
    build();
    frame();
    w.setTimeScale(0.0f);
    // This HUD goes to Main_Menu, while the button of the gameplay HUD goes to Start_menu.
    hud->OnButtonMainMenu();
    EXPECT_EQ(w.timeScale(), 1.0f);
    frame();
    EXPECT_EQ(w.activeSceneName(), "Main_Menu");
}

// A drag of 100 units turns the gun 10 degrees about the up axis, a tenth of a degree per unit.
// Scaling by game time would give 0 here, as time is frozen.
TEST_F(GamePlayUIController2Test, DragAimsTheGunPerFrameEvenWithGameTimeFrozen) {
    build();
    frame();
    w.setTimeScale(0.0f);
    field->addDrag(Vec2(100.0f, 0.0f));
    field->latch();
    frame();
    const Vec3 forward = guns[0]->transform().forward();
    EXPECT_NEAR(signedAngle(kForward, forward, kUp), 10.0f, 1e-3f);
    // If the old drag were applied again, the angle would read 20.
    field->latch();  // nothing dragged since: the aim stays
    frame();
    EXPECT_NEAR(signedAngle(kForward, guns[0]->transform().forward(), kUp), 10.0f, 1e-3f);
}

// The light is built switched off, so the first press must turn it on.
TEST_F(GamePlayUIController2Test, LightButtonAlternates) {
    build();
    frame();
    hud->OnBtnLightPress();
    EXPECT_TRUE(light->activeSelf());
    hud->OnBtnLightPress();
    EXPECT_FALSE(light->activeSelf());
}

}  // namespace
}  // namespace ts

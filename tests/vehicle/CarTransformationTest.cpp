/*
 * Plays the switch from car to robot and back in a small scene stepped at 60 frames a second. A
 * click hides the form in use, shows the transformation model and aims the camera at camRef. A
 * timer in game time, six seconds towards the robot and five towards the car, then brings in the
 * new form with its controls, minimap tracking and camera framing. Most tests run one frame first,
 * so that the component has found the main camera before a click, and then look just before and
 * just after the timer is due.
 */
#include <gtest/gtest.h>

#include "cameras/VehicleCamera.h"
#include "hud/GamePlayUIController.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/minimap/Minimap.h"
#include "platform/settings/Settings.h"
#include "progress/SharedValues.h"
#include "vehicle/CarTransformation.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Framing {
    float distance, angle, height;
};

// The car on the road, the hidden robot and transformation model, the two control sets, the
// minimap and the vehicle camera on "MainCamera".
class CarTransformationTest : public ::testing::Test {
protected:
    // The selected form, the tracked player and the shared values are static and outlive a test's
    // World, so they are put back to a known start before the scene is built.
    void SetUp() override {
        Settings::resetForTests();
        resetSharedValuesForTests();
        GamePlayUIController::isCarSelected = true;
        Minimap::trackPlayer(nullptr);

        World::BuildScope scope(world);
        GameObject* camObj = world.createObject("Main Camera");
        camObj->setTag("MainCamera");
        cam = camObj->addComponent<VehicleCamera>();
        car = world.createObject("Car");
        // Car, robot and model get different headings (70, 200 and 15 degrees), so an assertion on
        // a heading shows whose rotation was used.
        car->transform().setPositionAndRotation(Vec3(5.0f, 0.0f, 3.0f), eulerToQuat(Vec3(0.0f, 70.0f, 0.0f)));
        cam->target = car;
        robot = inactive("Robot");
        robot->transform().setPositionAndRotation(Vec3(-8.0f, 1.0f, 2.0f),
                                                  eulerToQuat(Vec3(0.0f, 200.0f, 0.0f)));
        model = inactive("Transformation");
        model->transform().setRotation(eulerToQuat(Vec3(0.0f, 15.0f, 0.0f)));
        anim = model->addComponent<Animator>();
        camRef = world.createObject("CamRef");
        carControls = world.createObject("CarControls");
        roboControls = inactive("RoboControls");
        GameObject* hud = world.createObject("Minimap");
        minimap = hud->addComponent<MinimapController>();
        minimap->robot = robot;
        minimap->car = car;

        ct = world.createObject("Transformer")->addComponent<CarTransformation>();
        ct->camRef = camRef;
        ct->playerAnim = anim;
        ct->carTransformation = model;
        ct->Robot = robot;
        ct->car = car;
        ct->CarControls = carControls;
        ct->RoboControls = roboControls;
        ct->mccScript = minimap;
    }
    void TearDown() override { resetSharedValuesForTests(); }
    GameObject* inactive(const char* name) {
        GameObject* o = world.createObject(name);
        o->setActive(false);
        return o;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world.runFrame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame. 6.1 s is 366 frames, and a quotient that lands just
    // under 366 would otherwise be cut to 365.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    void expectFraming(Framing f) const {
        EXPECT_FLOAT_EQ(cam->distance, f.distance);
        EXPECT_FLOAT_EQ(cam->Angle, f.angle);
        EXPECT_FLOAT_EQ(cam->height, f.height);
    }
    // Leaves the robot out and the car hidden: 6.1 s is just past the six-second wait. The first
    // frame must have run before this is called.
    void toRobot() {
        ct->OnRoboClick();
        seconds(6.1);
    }

    World world;
    VehicleCamera* cam = nullptr;
    GameObject* car = nullptr;
    GameObject* robot = nullptr;
    GameObject* model = nullptr;
    Animator* anim = nullptr;
    GameObject* camRef = nullptr;
    GameObject* carControls = nullptr;
    GameObject* roboControls = nullptr;
    MinimapController* minimap = nullptr;
    CarTransformation* ct = nullptr;
};

TEST_F(CarTransformationTest, FirstFrameFindsTheMainCamera) {
    frames(1);
    EXPECT_EQ(ct->mc.get(), &cam->gameObject());
}

TEST_F(CarTransformationTest, RoboClickShowsTheModelWhereTheCarStands) {
    frames(1);
    ct->OnRoboClick();
    EXPECT_FALSE(GamePlayUIController::isCarSelected);
    EXPECT_FALSE(carControls->activeSelf());
    EXPECT_FALSE(car->activeSelf());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_EQ(cam->target.get(), camRef);
    EXPECT_EQ(model->transform().position(), car->transform().position());
    EXPECT_NEAR(model->transform().eulerAngles().y, 15.0f, 1e-3f);  // its own heading is kept
    EXPECT_TRUE(anim->getBool("transformcheck"));
    expectFraming({5.0f, 20.0f, 1.0f});  // nothing else about the camera changes yet
}

TEST_F(CarTransformationTest, AfterSixSecondsTheRobotStepsOutFacingWorldForward) {
    frames(1);
    ct->OnRoboClick();
    // 5.9 s and then 0.2 s are 354 and 366 frames, on either side of the 360 at which the wait
    // ends. The margin keeps the test from depending on the exact frame in which the timer fires.
    seconds(5.9);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_FALSE(roboControls->activeSelf());

    seconds(0.2);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_TRUE(roboControls->activeSelf());
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(robot->transform().position(), Vec3(5.0f, 0.0f, 3.0f));
    // Only the position comes from the car. The rotation is reset to identity, neither the car's
    // 70 degrees nor the robot's earlier 200.
    EXPECT_NEAR(angleBetween(robot->transform().rotation(), kIdentity), 0.0f, 1e-3f);
    EXPECT_EQ(Minimap::trackedPlayer(), robot);
    EXPECT_EQ(cam->target.get(), robot);
    expectFraming({9.09f, 11.52f, 4.8f});
}

TEST_F(CarTransformationTest, CarClickFramesAtOnceAndRaisesTheModelAboveTheRobot) {
    frames(1);
    toRobot();
    // Moving the robot away from where it stepped out makes sure that the model and the car are
    // placed from the robot's present pose, not from the car's old one.
    robot->transform().setPositionAndRotation(Vec3(1.0f, 2.0f, 3.0f), eulerToQuat(Vec3(0.0f, 135.0f, 0.0f)));
    ct->OnCarClick();
    EXPECT_TRUE(GamePlayUIController::isCarSelected);
    EXPECT_FALSE(roboControls->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(cam->target.get(), camRef);
    // The model stands half a unit above the robot, 2.0 + 0.5 = 2.5. The lift is for the model
    // alone: the car later appears at the robot's own height of 2.0.
    EXPECT_EQ(model->transform().position(), Vec3(1.0f, 2.5f, 3.0f));
    EXPECT_FALSE(anim->getBool("transformcheck"));
    // Distance and angle equal the robot's framing, so only the height drops, from 4.8 to 2.8. The
    // car's own framing comes with the car when the wait ends.
    expectFraming({9.09f, 11.52f, 2.8f});  // in the click's own frame, not after the wait

    seconds(4.9);
    EXPECT_FALSE(car->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(carControls->activeSelf());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_EQ(car->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(car->transform().eulerAngles().y, 135.0f, 1e-3f);  // keeps the robot's heading
    EXPECT_EQ(Minimap::trackedPlayer(), car);
    EXPECT_EQ(cam->target.get(), car);
    expectFraming({7.5f, 19.34f, 1.0f});
}

TEST_F(CarTransformationTest, APauseHoldsTheModelOnScreenUntilPlayResumes) {
    frames(1);
    ct->OnRoboClick();
    seconds(3.0);
    world.setTimeScale(0.0f);
    // 900 frames would be 15 s at normal speed, well past the wait. With a time scale of 0 they
    // add nothing, so the count goes on from 3.0 s: still waiting at 5.9 s, done by 6.1 s.
    frames(900);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    world.setTimeScale(1.0f);
    seconds(2.9);
    EXPECT_TRUE(model->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_FALSE(model->activeSelf());
}

TEST_F(CarTransformationTest, ASecondClickFinishesOnItsOwnTimer) {
    frames(1);
    ct->OnRoboClick();
    seconds(2.0);
    ct->OnRoboClick();  // the car is already hidden: the model stays where it was put
    // The first click is due at 6.0 s and the second at 8.0 s. At 6.1 s only the first has
    // finished, so the robot is moved to x = 40, and by 8.1 s the second has put it back at the
    // car's position. A new click therefore doesn't cancel a running sequence.
    seconds(4.1);
    EXPECT_TRUE(robot->activeSelf());
    robot->transform().setPosition(Vec3(40.0f, 0.0f, 0.0f));
    seconds(2.0);
    // The second sequence repeats the same final steps.
    EXPECT_EQ(robot->transform().position(), Vec3(5.0f, 0.0f, 3.0f));
    EXPECT_TRUE(robot->activeSelf());
}

TEST_F(CarTransformationTest, MissingSceneReferencesSkipTheirSteps) {
    // These are cleared before the first frame, so the component never sees them set. Each missing
    // reference drops only its own step, and the later ones still run: the robot appears and the
    // camera ends on it although camRef is null.
    ct->mccScript = nullptr;
    ct->playerAnim = nullptr;
    ct->camRef = nullptr;
    ct->RoboControls = nullptr;
    frames(1);
    ct->OnRoboClick();
    seconds(6.1);
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_EQ(cam->target.get(), robot);
}

}  // namespace
}  // namespace ts

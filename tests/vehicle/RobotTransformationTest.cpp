/*
 * Plays the switch between a garage car and the robot, and the touch steering that turns whichever
 * is in use. A click places the transformation model at the pose of the form being left, aims the
 * camera at a look point and hands the joysticks to the new form at once. After 3.5 seconds of
 * game time the new form replaces the model, and its controls and the game panel come back. Tests
 * that need the full scene call build() and then run one frame, because the car is picked in that
 * frame and a click depends on it.
 */
#include <gtest/gtest.h>

#include "cameras/SmoothFollow.h"
#include "frontend/VehicleSelection.h"
#include "hud/GamePlayUIController.h"
#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/settings/Settings.h"
#include "platform/touch/TouchInput.h"
#include "progress/SharedValues.h"
#include "vehicle/RobotTransformation.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Five garage cars (look point at child 5), the robot and the transformation model (look point at
// child 0), the HUD's panels and control sets, two joysticks and the follow camera on "MainCamera".
class RobotTransformationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTests();
        TouchInput::reset();
        resetSharedValuesForTests();
        // A value of 1 means the robot is in use. 2 stands for the car, so each test starts out
        // driving.
        GamePlayUIController::check = 2;
    }
    void TearDown() override {
        TouchInput::reset();
        resetSharedValuesForTests();
    }
    // Called by the tests and not by SetUp, since the ownership test makes small worlds of its own
    // and needs none of this scene.
    void build() {
        World::BuildScope scope(world);
        GameObject* camObj = world.createObject("Main Camera");
        camObj->setTag("MainCamera");
        follow = camObj->addComponent<SmoothFollow>();
        rt = world.createObject("Transformer")->addComponent<RobotTransformation>();
        for (int k = 0; k < 5; ++k) {
            GameObject* c = world.createObject("Car" + std::to_string(k));
            // The camera looks at child 5 of a car, so six children are the fewest that give it a
            // look point. Their order matters, not their names.
            for (int p = 0; p < 6; ++p) world.createObject("Part" + std::to_string(p), c);
            // Each car has its own place and heading: car k stands at x = 3k and faces 40 + k
            // degrees. A pose at x = 0 with a heading of 40 can therefore only be car 0's.
            c->transform().setPositionAndRotation(Vec3(3.0f * k, 0.0f, 10.0f),
                                                  eulerToQuat(Vec3(0.0f, 40.0f + k, 0.0f)));
            rt->cars.push_back(c);
        }
        robot = inactive("Robot");
        world.createObject("RobotLook", robot);
        model = inactive("RoboTransformation");
        world.createObject("ModelLook", model);
        // Parked far from the cars, so a later match with a car's or the robot's pose shows that
        // the model was really moved there.
        model->transform().setPositionAndRotation(Vec3(-50.0f, 0.0f, -50.0f), kIdentity);
        anim = model->addComponent<Animator>();
        panel = world.createObject("GamePanel");
        shark = world.createObject("SharkControls");
        roboControls = inactive("RoboControls");
        carControls = world.createObject("CarControls");
        stick1 = world.createObject("Joystick1")->addComponent<Joystick>();
        stick2 = world.createObject("Joystick2")->addComponent<Joystick>();

        rt->joystick1 = stick1;
        rt->joystick2 = stick2;
        rt->GamePanel = panel;
        rt->roboTransformation = model;
        rt->Robot = robot;
        rt->sharkControls = shark;
        rt->RoboControls = roboControls;
        rt->CarControls = carControls;
    }
    GameObject* inactive(const char* name) {
        GameObject* o = world.createObject(name);
        o->setActive(false);
        return o;
    }
    void frames(int n, double dt = kFrame) {
        for (int k = 0; k < n; ++k) world.runFrame(dt);
    }
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    GameObject* carObj() const { return rt->Car.get(); }
    void expectPose(const GameObject* o, Vec3 position, float yaw) const {
        EXPECT_NEAR(distance(o->transform().position(), position), 0.0f, 1e-4f) << o->name();
        // The difference is taken as the shortest turn, so headings such as 359.9999 and 0 count
        // as equal.
        EXPECT_NEAR(std::fabs(deltaAngle(o->transform().eulerAngles().y, yaw)), 0.0f, 1e-3f) << o->name();
    }
    // Three axes steer a form: both of the first stick and the vertical one of the second. They
    // have to change target together, or one stick would still move the form that was left.
    void expectDrivers(const GameObject* form) const {
        EXPECT_EQ(stick1->horizontal.target.get(), form);
        EXPECT_EQ(stick1->vertical.target.get(), form);
        EXPECT_EQ(stick2->vertical.target.get(), form);
    }

    World world;
    SmoothFollow* follow = nullptr;
    RobotTransformation* rt = nullptr;
    GameObject* robot = nullptr;
    GameObject* model = nullptr;
    Animator* anim = nullptr;
    GameObject* panel = nullptr;
    GameObject* shark = nullptr;
    GameObject* roboControls = nullptr;
    GameObject* carControls = nullptr;
    Joystick* stick1 = nullptr;
    Joystick* stick2 = nullptr;
};

TEST_F(RobotTransformationTest, DrivesThePickedCarOnlyWhenItIsOwned) {
    struct Case {
        int picked;
        const char* ownedKey;  // the one key written 1, or none
        int expected;
    };
    // Car n needs the key numbered n + 1: pick 3 is granted with "unLockCar4" but not with
    // "unLockCar3". Car 0 needs no key, and a pick that is unowned or out of range, such as 7 or
    // -1, gives car 0.
    const Case cases[] = {{0, nullptr, 0},      {0, "unLockCar1", 0}, {3, "unLockCar4", 3},
                          {3, "unLockCar3", 0}, {4, "unLockCar5", 4}, {2, nullptr, 0},
                          {7, "unLockCar1", 0}, {-1, "unLockCar1", 0}};
    for (const Case& c : cases) {
        // The car is chosen when the component first runs, so each case needs a fresh World, with
        // the key and the pick written before its single frame.
        World local;
        Settings::resetForTests();
        if (c.ownedKey) Settings::setInt(c.ownedKey, 1);
        VehicleSelection::vehicle_no = c.picked;
        auto* t = local.createObject("Transformer")->addComponent<RobotTransformation>();
        GameObject* cars[5];
        for (int k = 0; k < 5; ++k) {
            cars[k] = local.createObject("Car" + std::to_string(k));
            t->cars.push_back(cars[k]);
        }
        local.runFrame(kFrame);
        EXPECT_EQ(t->Car.get(), cars[c.expected]) << "picked " << c.picked;
    }
}

TEST_F(RobotTransformationTest, RoboClickFramesTheModelAtTheCarsPose) {
    build();
    frames(1);
    GameObject* car = carObj();
    ASSERT_EQ(car, rt->cars[0].get());
    rt->OnRoboClick();
    EXPECT_EQ(GamePlayUIController::check, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(shark->activeSelf());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(follow->target.get(), model->child(0));
    EXPECT_FLOAT_EQ(follow->distance, 3.04f);
    EXPECT_FLOAT_EQ(follow->height, 0.18f);
    expectPose(model, Vec3(0.0f, 0.0f, 10.0f), 40.0f);
    EXPECT_EQ(anim->state(), "Forward");
    expectDrivers(robot);
    // The change is counted at the click, not when the robot appears. The joysticks also point at
    // the robot already, although it stays hidden until the model has played.
    EXPECT_EQ(Settings::getInt("RoboTransform"), 1);
    EXPECT_TRUE(car->activeSelf());  // still shown until the model has played
    EXPECT_FALSE(robot->activeSelf());
}

TEST_F(RobotTransformationTest, RobotTakesTheModelsPoseAfterThreeAndAHalfSeconds) {
    build();
    frames(1);
    rt->OnRoboClick();
    // 3.4 s and then 0.2 s are 204 and 216 frames, on either side of the 210 at which the wait
    // ends.
    seconds(3.4);
    EXPECT_FALSE(robot->activeSelf());
    seconds(0.2);
    expectPose(robot, Vec3(0.0f, 0.0f, 10.0f), 40.0f);
    EXPECT_FALSE(carControls->activeSelf());
    EXPECT_TRUE(roboControls->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_FALSE(carObj()->activeSelf());
    EXPECT_EQ(follow->target.get(), robot->child(0));
    EXPECT_FLOAT_EQ(follow->distance, 3.04f);  // the close framing stays on the robot
    EXPECT_FLOAT_EQ(follow->height, 0.18f);
}

TEST_F(RobotTransformationTest, CarClickPlacesModelAndCarAtTheRobot) {
    build();
    frames(1);
    rt->OnRoboClick();
    seconds(3.6);
    // The robot is moved and turned first, so the model and the car can only match this pose if
    // both are placed from the robot and not from where the car was left.
    robot->transform().setPositionAndRotation(Vec3(7.0f, 1.0f, -4.0f), eulerToQuat(Vec3(0.0f, 250.0f, 0.0f)));
    rt->OncarClick();
    EXPECT_EQ(GamePlayUIController::check, 2);
    EXPECT_FALSE(panel->activeSelf());
    // The robot's controls stay up during the change and give way to the car's only at the end.
    // The game panel, by contrast, is hidden at once.
    EXPECT_TRUE(roboControls->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_TRUE(model->activeSelf());
    expectPose(model, Vec3(7.0f, 1.0f, -4.0f), 250.0f);  // framed where the robot stands
    EXPECT_EQ(follow->target.get(), model->child(0));
    EXPECT_FLOAT_EQ(follow->distance, 6.0f);
    EXPECT_FLOAT_EQ(follow->height, 3.5f);
    // The car gets its final pose at the click, while still hidden, because the joysticks drive it
    // from then on.
    expectPose(carObj(), Vec3(7.0f, 1.0f, -4.0f), 250.0f);
    expectDrivers(carObj());
    // Still 1 from the earlier click: going back to the car isn't counted.
    EXPECT_EQ(Settings::getInt("RoboTransform"), 1);

    seconds(3.4);
    EXPECT_FALSE(carObj()->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(carControls->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(roboControls->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(carObj()->activeSelf());
    expectPose(carObj(), Vec3(7.0f, 1.0f, -4.0f), 250.0f);
    EXPECT_EQ(follow->target.get(), carObj()->child(5));
    // The car has its own framing, set only now. During the change the camera stood at distance 6
    // and height 3.5.
    EXPECT_FLOAT_EQ(follow->distance, 11.0f);
    EXPECT_FLOAT_EQ(follow->height, 2.0f);
}

TEST_F(RobotTransformationTest, EachChangeToRobotCountsOnce) {
    build();
    frames(1);
    for (int round = 1; round <= 3; ++round) {
        rt->OnRoboClick();
        // Longer than the 3.5 s wait, so each change is finished before the next click and no two
        // sequences overlap.
        seconds(3.6);
        rt->OncarClick();
        seconds(3.6);
        EXPECT_EQ(Settings::getInt("RoboTransform"), round);
    }
}

TEST_F(RobotTransformationTest, TouchTurnsTheFormInUseByATenthOfADegreePerFrame) {
    build();
    frames(1);
    // One frame turns the form by a tenth of the axis value: 10 gives 1 degree a frame, and 20
    // frames give 20 degrees.
    TouchInput::setAxis("horizontalTouch", 10.0f);
    struct Case {
        int check;
        GameObject* turns;
        GameObject* stays;
    };
    // Only the value 1 steers the robot. 0 turns the car just as 2 does, so the car is the default
    // for other values tried here. The robot turns even though it is inactive.
    for (Case c : {Case{2, carObj(), robot}, Case{1, robot, carObj()}, Case{0, carObj(), robot}}) {
        GamePlayUIController::check = c.check;
        const float turnsFrom = c.turns->transform().eulerAngles().y;
        const float staysAt = c.stays->transform().eulerAngles().y;
        // Frames twice as long as usual still give 1 degree each. If the turn were scaled by frame
        // time, this run would give twice the angle per frame that the usual frame gives.
        frames(20, 1.0 / 30.0);  // the frame rate makes no difference
        EXPECT_NEAR(deltaAngle(turnsFrom, c.turns->transform().eulerAngles().y), 20.0f, 1e-2f) << c.check;
        EXPECT_NEAR(c.stays->transform().eulerAngles().y, staysAt, 1e-4f) << c.check;
    }
}

TEST_F(RobotTransformationTest, TouchSteeringKeepsActingWhileGameTimeStandsStill) {
    build();
    frames(1);
    world.setTimeScale(0.0f);
    // Ten frames at a tenth of -5 make -5 degrees. Since the turn doesn't use frame time, a time
    // scale of 0 leaves it unchanged.
    TouchInput::setAxis("horizontalTouch", -5.0f);
    const float from = carObj()->transform().eulerAngles().y;
    frames(10);
    EXPECT_NEAR(deltaAngle(from, carObj()->transform().eulerAngles().y), -5.0f, 1e-2f);
}

TEST_F(RobotTransformationTest, DuringASwitchTheHiddenNewFormTurnsThenTakesTheModelsPose) {
    build();
    frames(1);
    rt->OnRoboClick();
    TouchInput::setAxis("horizontalTouch", 10.0f);
    frames(30);
    // After the click the steering already acts on the hidden robot: 30 frames of 1 degree take it
    // from 0 to 30. When the wait ends, the model's pose overwrites this and the heading becomes
    // 40, so turning during the change has no lasting effect.
    EXPECT_NEAR(robot->transform().eulerAngles().y, 30.0f, 1e-2f);
    TouchInput::setAxis("horizontalTouch", 0.0f);
    seconds(3.6);
    expectPose(robot, Vec3(0.0f, 0.0f, 10.0f), 40.0f);
}

TEST_F(RobotTransformationTest, APauseHoldsTheModelUntilPlayResumes) {
    build();
    frames(1);
    rt->OnRoboClick();
    seconds(2.0);
    world.setTimeScale(0.0f);
    // These frames would be 10 s at normal speed but add no game time. The wait goes on from 2.0
    // s: 1.4 s more makes 3.4 and the model is still shown, another 0.2 s completes it.
    frames(600);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    world.setTimeScale(1.0f);
    seconds(1.4);
    EXPECT_TRUE(model->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(robot->activeSelf());
}

TEST_F(RobotTransformationTest, LookPointsThatAreMissingLeaveTheCameraAlone) {
    build();
    frames(1);
    world.destroy(model->child(0));
    // Gives the camera a real target first, so that the check shows the old target being kept and
    // not merely that there was none.
    follow->target = carObj()->child(5);
    GameObject* before = follow->target.get();
    rt->OnRoboClick();
    EXPECT_EQ(follow->target.get(), before);
    // The car list and the chosen car go away while the change is running, so its last steps have
    // to cope with a null car. The robot's look point still exists, and the camera moves to it as
    // usual.
    rt->cars.clear();
    rt->Car = nullptr;
    seconds(3.6);  // the switch still finishes
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_EQ(follow->target.get(), robot->child(0));
}

}  // namespace
}  // namespace ts

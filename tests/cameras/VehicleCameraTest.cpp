/*
 * Checks a vehicle camera with two modes. With Switch at 0 it follows from behind a pivot above
 * the car, smoothing its yaw and moving closer when scenery blocks the line; at 1 to 3 it glides
 * to one of the view points carried by the car and blends its rotation. CameraSwitch and the C key
 * change the mode, and the stored vehicle number affects the blend rate. The first frame fetches
 * the view points from the car's children, so tests that need them run a frame before switching.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cameras/VehicleCamera.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/settings/Settings.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kDt = static_cast<float>(kFrame);
constexpr int kWallLayer = 8;

// The camera's offset from the pivot when nothing is in the way: `distance` back along a view
// pitched down by `Angle` and turned by `yaw`.
Vec3 followOffset(float yaw, float angle, float distance) {
    // Turning the back direction by a downward pitch lifts the camera: yaw 0, angle 20 and
    // distance 5 give about (0, 1.71, -4.70).
    return rotate(eulerToQuat(Vec3(angle, yaw, 0.0f)), kBack) * distance;
}

// A car with a look point and a holder of three view points (its second child), and the main
// camera following it.
class VehicleCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        Settings::resetForTests();
        build();
    }
    void TearDown() override { Input::reset(); }
    void build() {
        World::BuildScope scope(world);
        car = world.createObject("Car");
        // Must be created before the holder, because the camera takes the view points from the
        // target's second child.
        world.createObject("Look", car);
        GameObject* holder = world.createObject("Views", car);
        const Vec3 spots[] = {{4.0f, 2.0f, 0.0f}, {0.0f, 3.0f, 8.0f}, {-6.0f, 1.0f, -2.0f}};
        for (int k = 0; k < 3; ++k) {
            views[k] = world.createObject("View" + std::to_string(k + 1), holder);
            views[k]->transform().setLocalPosition(spots[k]);
            // Each view point gets its own yaw and pitch (90 and 0, 180 and 10, 270 and 20), so a
            // camera at the wrong one fails on rotation too.
            views[k]->transform().setLocalEulerAngles(Vec3(10.0f * k, 90.0f * (k + 1), 0.0f));
        }
        camObj = world.createObject("Main Camera");
        cam = camObj->addComponent<VehicleCamera>();
        cam->target = car;
        // Only the three slots are made here; the first frame fills them.
        cam->cameraSwitchView.resize(3);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world.runFrame(kFrame);
    }
    // Holds the key for exactly one frame, then starts a new input frame so that the next tap
    // counts as a fresh press.
    void tap(Key key) {
        Input::press(key);
        frames(1);
        Input::release(key);
        Input::beginFrame();
    }
    Vec3 pivot() const { return car->transform().position() + Vec3(0.0f, cam->height, 0.0f); }
    float camYaw() const { return camObj->transform().eulerAngles().y; }

    World world;
    GameObject* car = nullptr;
    GameObject* views[3] = {};
    GameObject* camObj = nullptr;
    VehicleCamera* cam = nullptr;
};

TEST_F(VehicleCameraTest, FirstFrameTakesTheViewPointsFromTheTargetsSecondChild) {
    frames(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cam->cameraSwitchView[k].get(), views[k]);
}

TEST_F(VehicleCameraTest, FollowModeStandsBehindThePivotAtTheFixedPitch) {
    car->transform().setPosition(Vec3(3.0f, -2.0f, 7.0f));
    car->transform().setEulerAngles(Vec3(0.0f, 120.0f, 0.0f));
    frames(300);
    EXPECT_NEAR(camYaw(), 120.0f, 1e-2f);
    EXPECT_NEAR(camObj->transform().eulerAngles().x, 20.0f, 1e-3f);
    EXPECT_NEAR(camObj->transform().eulerAngles().z, 0.0f, 1e-3f);
    // Built from the camera's actual yaw, so the small rest left by the yaw smoothing does not
    // disturb the position check.
    const Vec3 expected = pivot() + followOffset(camYaw(), 20.0f, 5.0f);
    EXPECT_NEAR(distance(camObj->transform().position(), expected), 0.0f, 1e-3f);
}

TEST_F(VehicleCameraTest, YawSmoothingApproachesWithoutPassingTheHeading) {
    frames(1);
    car->transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    float last = camYaw();
    for (int k = 0; k < 180; ++k) {
        frames(1);
        // The yaw may neither fall back nor pass 90 at any frame; checking only the end would miss
        // an overshoot that swings back.
        EXPECT_GE(camYaw(), last - 1e-4f) << "frame " << k;
        EXPECT_LE(camYaw(), 90.0f + 1e-4f) << "frame " << k;
        last = camYaw();
    }
    EXPECT_NEAR(camYaw(), 90.0f, 0.05f);

    // The short way round: from 90 to 300 turns down through 0.
    car->transform().setEulerAngles(Vec3(0.0f, 300.0f, 0.0f));
    frames(1);
    EXPECT_LT(camYaw(), 90.0f);
}

TEST_F(VehicleCameraTest, FrozenGameTimeHoldsTheYaw) {
    frames(1);
    car->transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    frames(5);
    const float yaw = camYaw();
    // Five frames leave the turn unfinished, so there is still a gap the camera could close. With
    // a frame time of zero, smoothing that divides by it would leave yVelocity infinite or not a
    // number, and later frames would carry that on.
    world.setTimeScale(0.0f);
    frames(30);
    EXPECT_FLOAT_EQ(camYaw(), yaw);
    EXPECT_TRUE(std::isfinite(cam->yVelocity));
}

TEST_F(VehicleCameraTest, TheCKeyCyclesThroughTheViewPointsAndBack) {
    frames(1);
    // Neither of the rates CameraSwitch chooses, 3.0 and 1.4, so a key press that went through the
    // rate choice would show.
    cam->rotationSmooth = 2.0f;
    // Follow mode and three view points make a cycle of four, so the fourth press returns to 0 and
    // the fifth starts over.
    for (int expected : {1, 2, 3, 0, 1}) {
        tap(Key::C);
        EXPECT_EQ(cam->Switch, expected);
    }
    EXPECT_FLOAT_EQ(cam->rotationSmooth, 2.0f);  // the key leaves the blend rate alone
}

TEST_F(VehicleCameraTest, CameraSwitchPicksTheFastBlendOnlyForTheFirstVehiclesSecondView) {
    struct Case {
        int storedVehicle;
        int view;
        float rate;
    };
    // Only stored vehicle 0 together with view 2 gives 3.0. The other rows change one of the two
    // at a time, showing that neither is enough alone.
    for (Case c :
         {Case{0, 2, 3.0f}, Case{1, 2, 1.4f}, Case{4, 2, 1.4f}, Case{0, 1, 1.4f}, Case{0, 3, 1.4f}}) {
        Settings::setInt("VehicleNo", c.storedVehicle);
        // This also drops the target, which does no harm here because no frame runs in this test.
        cam->SetTarget();  // re-reads the stored vehicle
        cam->CameraSwitch(c.view);
        EXPECT_EQ(cam->Switch, c.view);
        EXPECT_FLOAT_EQ(cam->rotationSmooth, c.rate) << c.storedVehicle << " view " << c.view;
    }
    Settings::setInt("VehicleNo", 0);
    cam->SetTarget();
    cam->CameraSwitch(1);
    cam->CameraSwitch();  // cycling onto view 2 picks the rate too
    EXPECT_EQ(cam->Switch, 2);
    EXPECT_FLOAT_EQ(cam->rotationSmooth, 3.0f);
    // Two more steps go from view 2 through 3 to 0, and leaving the fast view brings the rate back
    // to 1.4.
    cam->CameraSwitch();
    cam->CameraSwitch();
    EXPECT_EQ(cam->Switch, 0);
    EXPECT_FLOAT_EQ(cam->rotationSmooth, 1.4f);
}

TEST_F(VehicleCameraTest, ViewModeGlidesAtItsSpeedAndBlendsAtTheChosenRate) {
    for (int storedVehicle : {0, 2}) {
        Settings::setInt("VehicleNo", storedVehicle);
        // Set directly, because SetTarget would clear the target and the camera would have nothing
        // to move with.
        cam->vehicleNo = storedVehicle;
        frames(1);
        cam->CameraSwitch(2);
        const float rate = storedVehicle == 0 ? 3.0f : 1.4f;
        const Vec3 from = camObj->transform().position();
        const Quat turn = camObj->transform().rotation();
        const Vec3 spot = views[1]->transform().position();
        frames(1);
        // One frame's glide is 5.2/60, about 0.087 units. The step has that length and the
        // distance to the spot shrinks by the same amount, so the path is a straight line toward
        // it.
        EXPECT_NEAR(distance(from, camObj->transform().position()), 5.2f * kDt, 1e-4f);
        EXPECT_NEAR(distance(spot, camObj->transform().position()), distance(spot, from) - 5.2f * kDt, 1e-4f);
        // The share per frame is 3/60 = 0.05 for the first vehicle and 1.4/60, about 0.023, for
        // the other.
        const Quat expected = lerpRotation(turn, views[1]->transform().rotation(), rate * kDt);
        EXPECT_NEAR(angleBetween(camObj->transform().rotation(), expected), 0.0f, 0.05f) << storedVehicle;

        frames(600);  // arrives and stays, never passing the spot
        EXPECT_NEAR(distance(spot, camObj->transform().position()), 0.0f, 1e-4f);
        EXPECT_NEAR(angleBetween(camObj->transform().rotation(), views[1]->transform().rotation()), 0.0f,
                    0.1f);
        // Back to follow mode, so the next vehicle's frame takes the camera away from the view
        // point and the glide has a distance to cover again.
        cam->CameraSwitch(0);
    }
}

TEST_F(VehicleCameraTest, ViewModeRidesAlongWithAVehicleOnTheMove) {
    // Faster than the glide and turning: a camera left behind at 5.2 units a second would lose
    // the vehicle within a few seconds.
    struct Motion {
        const char* name;
        float speed;    // units per second along its heading
        float yawRate;  // degrees per second
    };
    const Motion motions[] = {{"driving straight", 12.0f, 0.0f},
                              {"turning on the spot", 0.0f, 90.0f},
                              {"driving round a bend", 9.0f, -45.0f}};
    for (const Motion& m : motions) {
        car->transform().setPositionAndRotation(Vec3(0.0f), kIdentity);
        cam->CameraSwitch(0);
        frames(30);
        // Turns the car, moves it along the new heading, then runs one frame, so the camera works
        // with the pose just set. At 12 units per second the car covers 0.2 units a frame, more
        // than twice the glide.
        auto drive = [&] {
            Transform& t = car->transform();
            t.setRotation(eulerToQuat(Vec3(0.0f, t.eulerAngles().y + m.yawRate * kDt, 0.0f)));
            t.setPosition(t.position() + t.forward() * m.speed * kDt);
            frames(1);
        };
        cam->CameraSwitch(1);
        // The gap to the view point closes at the glide speed as seen from the vehicle.
        drive();
        // Measured after one driven frame, so that both readings come from a camera already in
        // view mode on a moving car.
        const float gap = distance(views[0]->transform().position(), camObj->transform().position());
        drive();
        EXPECT_NEAR(distance(views[0]->transform().position(), camObj->transform().position()),
                    gap - 5.2f * kDt, 0.01f)
            << m.name;
        for (int k = 0; k < 300; ++k) drive();  // arrived
        // Keeps the worst values over five more seconds, since a camera that lags and catches up
        // could look right in a single last frame.
        float furthest = 0.0f, mostTurned = 0.0f;
        for (int k = 0; k < 300; ++k) {
            drive();
            furthest = std::max(furthest,
                                distance(views[0]->transform().position(), camObj->transform().position()));
            mostTurned = std::max(
                mostTurned, angleBetween(views[0]->transform().rotation(), camObj->transform().rotation()));
        }
        EXPECT_LT(furthest, 0.05f) << m.name;
        EXPECT_LT(mostTurned, 1.0f) << m.name;
    }
}

TEST_F(VehicleCameraTest, ButtonsReachCameraSwitchWithAndWithoutAView) {
    frames(1);
    EXPECT_TRUE(cam->invokeOperation("CameraSwitch", OpArg::none()));
    EXPECT_EQ(cam->Switch, 1);
    EXPECT_TRUE(cam->invokeOperation("CameraSwitch", OpArg::ofInt(3)));
    EXPECT_EQ(cam->Switch, 3);
    EXPECT_TRUE(cam->invokeOperation("CameraSwitch", OpArg::parse("0")));
    EXPECT_EQ(cam->Switch, 0);
    // The mode stays at 0, whereas a call treated as having no argument would have cycled on to 1.
    cam->invokeOperation("CameraSwitch", OpArg::parse("two"));
    EXPECT_EQ(cam->Switch, 0);
}

TEST_F(VehicleCameraTest, ADisabledCameraHoldsItsLastPose) {
    frames(30);
    const Vec3 at = camObj->transform().position();
    cam->setEnabled(false);
    // The car moves only after the camera is disabled, so a camera still following would leave its
    // place.
    car->transform().setPosition(Vec3(20.0f, 0.0f, 20.0f));
    frames(30);
    EXPECT_EQ(camObj->transform().position(), at);
}

TEST_F(VehicleCameraTest, SetTargetLeavesTheCameraWhereItStands) {
    Settings::setInt("VehicleNo", 3);
    frames(30);
    cam->SetTarget();
    EXPECT_EQ(cam->vehicleNo, 3);
    // SetTarget reads the stored number again and lets go of the car. With no target the camera
    // keeps its pose even though the car moves off.
    EXPECT_FALSE(cam->target);
    const Vec3 at = camObj->transform().position();
    car->transform().setPosition(Vec3(20.0f, 0.0f, 20.0f));
    frames(10);
    EXPECT_EQ(camObj->transform().position(), at);
}

TEST_F(VehicleCameraTest, TheRKeyReloadsTheScene) {
    // The scene brings its own VehicleCamera, so after the load there is a camera to react to the
    // key.
    world.registerScene("Game_Play",
                        [](World& w) { w.createObject("Camera")->addComponent<VehicleCamera>(); });
    world.loadScene("Game_Play");
    frames(1);
    const auto loads = world.sceneLoadCount();
    tap(Key::R);
    // The frame with the key press only requests the load; the next frame carries it out, and the
    // count rises by one.
    EXPECT_TRUE(world.sceneLoadPending());
    frames(1);
    EXPECT_EQ(world.sceneLoadCount(), loads + 1);
}

// Scenery on the blocking layer: a slab square to the camera's line, its near face `gap` behind
// the pivot.
class VehicleCameraWallTest : public VehicleCameraTest {
protected:
    void wall(float gap, int layer = kWallLayer) {
        // Removes the previous wall first, so that a test placing several in turn has just one in
        // the way.
        if (wallObj) world.destroy(wallObj.get());
        const Vec3 dir = normalized(followOffset(0.0f, cam->Angle, 1.0f));
        GameObject* w = world.createObject("Wall");
        wallObj = w;
        w->setLayer(layer);
        // The box is 1 unit thick, so its centre goes half a unit beyond the near face: a gap of 2
        // puts the centre at 2.5. Tilting it by Angle keeps that face square to the line, and the
        // car must still have yaw 0 for the direction to match.
        w->transform().setPositionAndRotation(pivot() + dir * (gap + 0.5f),
                                              eulerToQuat(Vec3(cam->Angle, 0.0f, 0.0f)));
        w->addComponent<BoxCollider>()->size = Vec3(20.0f, 20.0f, 1.0f);
    }
    float cameraGap() const { return distance(camObj->transform().position(), pivot()); }

    Ref<GameObject> wallObj;
};

TEST_F(VehicleCameraWallTest, AWallBehindThePivotPullsTheCameraInFrontOfIt) {
    cam->lineOfSightMask = layerBit(kWallLayer);
    wall(2.0f);
    frames(3);
    EXPECT_NEAR(cameraGap(), 2.0f, 1e-3f);
    const Vec3 dir = normalized(followOffset(0.0f, cam->Angle, 1.0f));
    // Asked directly with the pivot and a unit direction, the method returns the distance still
    // free, 2 instead of the full 5.
    EXPECT_NEAR(cam->AdjustLineOfSight(pivot(), dir), 2.0f, 1e-3f);
}

TEST_F(VehicleCameraWallTest, ScenerySeenThroughTheMaskOnly) {
    struct Case {
        std::uint32_t mask;
        int wallLayer;
        float gap;
    };
    // An empty mask and one for layer 3 both miss the wall on layer 8 and keep the full 5 units.
    // The last row puts the wall on layer 0 to show that the full mask covers that layer too.
    for (Case c :
         {Case{0u, kWallLayer, 5.0f}, Case{layerBit(3), kWallLayer, 5.0f}, Case{kAllLayers, 0, 2.0f}}) {
        cam->lineOfSightMask = c.mask;
        wall(2.0f, c.wallLayer);
        frames(3);
        EXPECT_NEAR(cameraGap(), c.gap, 1e-3f) << "mask " << c.mask;
    }
}

TEST_F(VehicleCameraWallTest, AWallBeyondTheDistanceChangesNothing) {
    cam->lineOfSightMask = kAllLayers;
    // The near face lies 7 units behind the pivot and the camera wants only 5, so a wall the mask
    // does include must not pull it in or push it out.
    wall(7.0f);
    frames(3);
    EXPECT_NEAR(cameraGap(), 5.0f, 1e-3f);
}

}  // namespace
}  // namespace ts

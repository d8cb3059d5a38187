/*
 * Checks a camera that trails a target at a set distance and height, looking at it. Yaw and height
 * close a damped share of their gap each frame, while distance is applied in full at once. The
 * follow step runs late in the frame, after ordinary updates, so values written by other
 * components count in the same frame. Most tests first run 900 frames to settle the camera, then
 * change one input and measure the response.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/SmoothFollow.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes the follow camera's distance during the per-frame step, as the level controller does.
class DistanceWriter : public Behaviour {
    TS_COMPONENT(DistanceWriter)
public:
    Ref<SmoothFollow> follow;
    float value = 0.0f;
    bool armed = false;
    void onUpdate() override {
        // Writes once per arming, so a later distance set by the test is not overwritten by this
        // component.
        if (armed && follow) follow->distance = value;
        armed = false;
    }
};

class SmoothFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Off the origin on each axis, so that a camera placed relative to the world instead of
        // the target would fail.
        target = world.createObject("Target");
        target->transform().setPosition(Vec3(2.0f, 1.0f, 3.0f));
        cam = world.createObject("Camera");
        follow = cam->addComponent<SmoothFollow>();
        follow->target = target;
    }
    void frames(int n, double dt = kFrame) {
        for (int k = 0; k < n; ++k) world.runFrame(dt);
    }
    float camYaw() const { return cam->transform().eulerAngles().y; }
    float horizontalDistance() const {
        Vec3 d = cam->transform().position() - target->transform().position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    World world;
    GameObject* target = nullptr;
    GameObject* cam = nullptr;
    SmoothFollow* follow = nullptr;
};

// The offset follows from the sum of both yaws: 10 units back along that direction and 5 up. For
// 270 + 180 = 450, the same as 90, back is -x, which gives (-10, 5, 0).
struct Placement {
    const char* name;
    float targetYaw;
    float yRotation;
    Vec3 offset;  // settled camera position relative to the target
};

class SmoothFollowPlacement : public SmoothFollowTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(SmoothFollowPlacement, SettlesAtDistanceAndHeightAroundTheHeading) {
    const Placement p = GetParam();
    target->transform().setEulerAngles(Vec3(0.0f, p.targetYaw, 0.0f));
    follow->yRotation = p.yRotation;
    // Fifteen seconds of frames leave far less than the tolerance of any starting gap, since even
    // the slower height damping leaves only 58/60 of it per frame.
    frames(900);
    const Vec3 got = cam->transform().position() - target->transform().position();
    EXPECT_NEAR(got.x, p.offset.x, 1e-3f);
    EXPECT_NEAR(got.y, p.offset.y, 1e-3f);
    EXPECT_NEAR(got.z, p.offset.z, 1e-3f);
    // Always looking at the target.
    const Vec3 toTarget = normalized(target->transform().position() - cam->transform().position());
    EXPECT_NEAR(dot(cam->transform().forward(), toTarget), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, SmoothFollowPlacement,
    ::testing::Values(Placement{"Behind", 0.0f, 0.0f, {0.0f, 5.0f, -10.0f}},
                      Placement{"InFront", 0.0f, 180.0f, {0.0f, 5.0f, 10.0f}},
                      Placement{"FollowsHeading", 90.0f, 0.0f, {-10.0f, 5.0f, 0.0f}},
                      Placement{"OffsetAddsToHeading", 90.0f, -90.0f, {0.0f, 5.0f, -10.0f}},
                      Placement{"InFrontOfAWestHeading", 270.0f, 180.0f, {-10.0f, 5.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmoothFollowTest, YawClosesTheDampedShareOfTheGapWithoutOvershoot) {
    frames(900);
    ASSERT_NEAR(camYaw(), 0.0f, 1e-3f);
    target->transform().setEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
    float gap = 30.0f;
    for (int k = 0; k < 240; ++k) {
        frames(1);
        const float now = 30.0f - camYaw();
        EXPECT_GE(now, 0.0f) << "frame " << k;
        // With a damping of 3 each frame leaves 0.95 of the gap: 30, 28.5, 27.075 and so on. It
        // shrinks without changing sign, so the camera does not swing past the heading.
        EXPECT_NEAR(now, gap * (1.0f - 3.0f * static_cast<float>(kFrame)), 1e-3f) << "frame " << k;
        gap = now;
    }
}

TEST_F(SmoothFollowTest, ALongFrameLandsOnTheWantedYawRatherThanPastIt) {
    frames(900);
    follow->rotationDamping = 6.0f;
    target->transform().setEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
    // Without the clamp a share of 2 would turn the camera 60 degrees, leaving it as far past the
    // target's heading as it began short of it.
    frames(1, World::kMaxFrameTime);  // damping x frame time is 2: clamped to a full step
    EXPECT_NEAR(camYaw(), 30.0f, 1e-3f);
}

TEST_F(SmoothFollowTest, TurnsTheShortWayAcrossNorth) {
    target->transform().setEulerAngles(Vec3(0.0f, 350.0f, 0.0f));
    frames(900);
    target->transform().setEulerAngles(Vec3(0.0f, 10.0f, 0.0f));
    frames(1);
    // The short way from 350 to 10 is +20 degrees, so one frame turns about +1. Going the long way
    // would give a negative value here.
    const float turned = deltaAngle(350.0f, camYaw());
    EXPECT_GT(turned, 0.0f);
    EXPECT_LT(turned, 20.0f);
}

TEST_F(SmoothFollowTest, ValuesWrittenDuringTheFrameShowInThatFramesLateStep) {
    frames(900);
    // The writer sets the distance in onUpdate, and the camera reads it later in the same frame,
    // so one frame is enough to reach 4.81.
    auto* writer = world.createObject("Controller")->addComponent<DistanceWriter>();
    writer->follow = follow;
    writer->value = 4.81f;
    writer->armed = true;
    frames(1);
    EXPECT_NEAR(horizontalDistance(), 4.81f, 1e-3f);

    follow->distance = 11.0f;  // written between frames, as a button press is
    // Setting the field alone moves nothing; the camera changes only when the next frame runs.
    EXPECT_NEAR(horizontalDistance(), 4.81f, 1e-3f);
    frames(1);
    EXPECT_NEAR(horizontalDistance(), 11.0f, 1e-3f);
}

TEST_F(SmoothFollowTest, HeightApproachesByItsOwnDamping) {
    frames(900);
    follow->height = 9.0f;  // wanted height 10, camera at 6
    frames(1);
    // The target stands at y = 1, hence 1 + 9 = 10. One frame covers 2/60 of the 4 units missing,
    // which gives about 6.13.
    const float expected = 6.0f + (10.0f - 6.0f) * 2.0f * static_cast<float>(kFrame);
    EXPECT_NEAR(cam->transform().position().y, expected, 1e-3f);
}

TEST_F(SmoothFollowTest, HoldsStillWithoutATarget) {
    // Ten frames leave the camera still climbing, so standing still afterwards comes from the lost
    // target and not from having arrived.
    frames(10);
    const Vec3 before = cam->transform().position();
    world.destroy(target);
    frames(10);
    EXPECT_EQ(cam->transform().position(), before);
    // Covers a target cleared on purpose as well as one whose object was destroyed.
    follow->SetTarget(nullptr);
    frames(1);
    EXPECT_EQ(cam->transform().position(), before);
}

}  // namespace
}  // namespace ts

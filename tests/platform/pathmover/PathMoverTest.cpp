/*
 * Drives an object along a list of points in a real world and checks where it stands after a
 * number of fixed frames. Each test builds a walker at its first point, runs frames, and may
 * pause, stop or move it in between. At the speed of 4 used here a frame covers 0.5 units, which
 * is how the expected positions are counted.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/maths/Maths.h"
#include "platform/pathmover/PathMover.h"

namespace ts {
namespace {

constexpr double kFrame = 0.125;  // exact in binary, so positions come out exact

class PathMoverTest : public ::testing::Test {
protected:
    // The points must not be empty. The start position is read from the first one before the list
    // is moved into the component, and the build scope stays open until speed and loop are set
    // too.
    PathMover* walker(std::vector<Vec3> points, float speed, bool loop) {
        World::BuildScope scope(w);
        GameObject* o = w.createObject("Walker");
        o->transform().setPosition(points.front());
        auto* m = o->addComponent<PathMover>();
        m->points = std::move(points);
        m->speed = speed;
        m->loop = loop;
        return m;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.runFrame(kFrame);
    }
    static Vec3 at(const PathMover* m) { return m->transform().position(); }

    World w;
};

TEST_F(PathMoverTest, WalksThePathAtItsSpeedRoundTheCornersAndLoops) {
    PathMover* m = walker({Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(4, 0, 4)}, 4.0f, true);
    frames(4);  // 2 units
    EXPECT_NEAR(distance(at(m), Vec3(0, 0, 2)), 0.0f, 1e-4f);
    frames(6);  // the corner, then 1 more along +X
    EXPECT_NEAR(distance(at(m), Vec3(1, 0, 4)), 0.0f, 1e-4f);
    EXPECT_GT(dot(m->transform().forward(), kRight), 0.0f);  // turning toward the new leg
    frames(6);                                               // to the end (3) and 1.66 back toward the start
    EXPECT_EQ(m->nextPoint(), 0);
    EXPECT_TRUE(m->moving());
}

TEST_F(PathMoverTest, AnOpenPathEndsAtItsLastPoint) {
    PathMover* m = walker({Vec3(0, 0, 0), Vec3(0, 0, 2)}, 4.0f, false);
    // Ten frames would cover 5 units, but the path is 2 long, so the walker must stop at the end
    // and not run past it.
    frames(10);
    EXPECT_NEAR(distance(at(m), Vec3(0, 0, 2)), 0.0f, 1e-5f);
    EXPECT_TRUE(m->finished());
    EXPECT_TRUE(m->stopped());
}

TEST_F(PathMoverTest, PauseHoldsAndResumeCarriesOnTowardTheSamePoint) {
    PathMover* m = walker({Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10)}, 4.0f, true);
    frames(2);
    m->pause();
    const Vec3 held = at(m);
    frames(5);
    EXPECT_EQ(at(m), held);
    EXPECT_TRUE(m->paused());
    m->resume();
    frames(2);
    // Two frames before the pause and two after it make 2 units; the five held frames add nothing.
    EXPECT_NEAR(distance(at(m), Vec3(0, 0, 2)), 0.0f, 1e-4f);
    EXPECT_EQ(m->nextPoint(), 1);
}

TEST_F(PathMoverTest, ResumeAfterStopStartsAgainFromTheNearestPoint) {
    PathMover* m = walker({Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10), Vec3(10, 0, 0)}, 4.0f, true);
    frames(1);
    m->stop();
    // Carried off by something else (a script chasing the player) close to the third point.
    m->transform().setPosition(Vec3(9, 0, 11));
    frames(3);
    EXPECT_EQ(at(m), Vec3(9, 0, 11));
    m->resume();
    // From (9,0,11) the third point is about 1.4 away and the second about 9.1, so the walker
    // heads for index 2 and not for the point it had before the stop.
    EXPECT_EQ(m->nextPoint(), 2);
    frames(1);
    EXPECT_LT(distance(at(m), Vec3(10, 0, 10)), distance(Vec3(9, 0, 11), Vec3(10, 0, 10)));
}

TEST_F(PathMoverTest, PauseBeforeTheFirstFrameIsNotUndoneByTheStart) {
    PathMover* m = walker({Vec3(0, 0, 0), Vec3(0, 0, 10)}, 4.0f, true);
    // The pause comes before any frame has run, so starting up must not set the walker moving
    // again.
    m->pause();
    frames(3);
    EXPECT_EQ(at(m), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace ts

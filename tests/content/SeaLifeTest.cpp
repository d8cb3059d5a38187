// The sea's own life round the player: shoals of fish, marine snow, swaying kelp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/FishSchool.h"
#include "content/LevelData.h"
#include "content/MarineSnow.h"
#include "content/Models.h"
#include "content/Terrain.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The small margin stops rounding in the summed time from adding a frame: 0.1 s is six frames,
// even if six steps add up to a hair under 0.1.
void run(World& w, double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) w.runFrame(kFrame);
}

// Distance from the shoal's centre to its farthest fish, and 0 for a shoal without fish.
float spread(const FishSchool& s) {
    float far = 0.0f;
    for (const auto& f : s.fish()) far = std::max(far, glm::length(f.position - s.centre()));
    return far;
}

// Distance from a point to the closest fish. Without any fish it stays at the starting value of
// 1e9.
float nearestTo(const FishSchool& s, Vec3 p) {
    float near = 1e9f;
    for (const auto& f : s.fish()) near = std::min(near, glm::length(f.position - p));
    return near;
}

// A world with one shoal over a small seabed of its own. The terrain is a member initialised
// before the constructor body, which needs its heights to place the shoal.
struct ShoalFixture {
    World w;
    Terrain terrain{[] {
        LevelTerrain t;
        t.seed = 5;
        t.size = 240.0f;
        t.amplitude = 6.0f;
        return t;
    }()};
    GameObject* shoal = nullptr;
    FishSchool* school = nullptr;

    explicit ShoalFixture(Vec3 home = Vec3(10.0f, 0.0f, -15.0f)) {
        // onGround adds the seabed's height to the y it is given, so a home with y = 0 plus 4 puts
        // the shoal 4 above the ground beneath it.
        shoal = buildFishSchool(w, nullptr, terrain, terrain.onGround(home) + Vec3(0.0f, 4.0f, 0.0f), 14, 9);
        school = shoal->getComponent<FishSchool>();
    }
    void expectAboveTheSeabed() const {
        for (const auto& f : school->fish())
            EXPECT_GT(f.position.y, terrain.terrainHeight(f.position.x, f.position.z) + 0.5f);
    }
};

TEST(SeaLifeTest, AShoalLeftAloneRoamsTogetherAboveTheSeabedAsOneMesh) {
    ShoalFixture s;
    run(s.w, 0.1);
    const Vec3 start = s.school->centre();
    float travelled = 0.0f;
    for (int second = 0; second < 40; ++second) {
        run(s.w, 1.0);
        // Checked after each of the 40 seconds, so a shoal that scatters and gathers again before
        // the end still fails.
        EXPECT_LT(spread(*s.school), 4.0f) << "the shoal broke up after " << second << " s";
        // Keeps the farthest the centre has been from its start, not where it ends, as a roaming
        // shoal may be back home when the time is up.
        travelled = std::max(travelled, glm::length(s.school->centre() - start));
    }
    s.expectAboveTheSeabed();
    EXPECT_GT(travelled, 4.0f) << "the shoal never roamed";
    EXPECT_LT(travelled, 30.0f) << "the shoal wandered off";
    // One draw for all of them: every fish inside the mesh the object draws.
    auto* r = s.shoal->getComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    // Nine triangles for each fish: one left out of the mesh, or drawn twice, changes the total.
    EXPECT_EQ(r->mesh->triangleCount(), 9u * s.school->fish().size());
    const Bounds b = r->worldBounds();
    for (const auto& f : s.school->fish()) {
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(f.position, b.min)));
        EXPECT_TRUE(glm::all(glm::lessThanEqual(f.position, b.max)));
    }
}

// The player swims at the shoal from each side in turn and stops in its middle.
TEST(SeaLifeTest, AShoalFleesThePlayerTogetherAndComesBackWhenLeftAlone) {
    // Each side is a unit vector, the slanted one too (0.36 + 0.64 = 1), so the player starts 12
    // away whichever way it comes.
    const Vec3 sides[] = {Vec3(1.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f),
                          Vec3(0.6f, 0.0f, -0.8f)};
    for (const Vec3 side : sides) {
        SCOPED_TRACE(::testing::Message() << "from " << side.x << ", " << side.z);
        // A new world for each side, so that no shoal starts out already displaced by the approach
        // before.
        ShoalFixture s;
        run(s.w, 2.0);
        GameObject* player = s.w.createObject("PlayerFocus");
        player->setTag("Player");
        const Vec3 home = s.school->centre();
        // The player closes in by 0.2 a frame: 12 away at step 0, 6 at step 30 and on the shoal's
        // old centre at step 60.
        for (int step = 0; step <= 60; ++step) {
            player->transform().setPosition(home +
                                            side * (12.0f * (1.0f - static_cast<float>(step) / 60.0f)));
            s.w.runFrame(kFrame);
        }
        // The player now stands still where the shoal was, which gives the fish three seconds to
        // clear it.
        run(s.w, 3.0);
        const Vec3 at = player->transform().position();
        EXPECT_GT(nearestTo(*s.school, at), 6.0f) << "a fish stayed by the player";
        EXPECT_LT(spread(*s.school), 5.0f) << "the shoal scattered";
        s.expectAboveTheSeabed();
        // The player leaves; the shoal drifts back towards where it lives.
        const float fled = glm::length(s.school->centre() - home);
        player->setActive(false);
        run(s.w, 40.0);
        // The bound is the larger of the two distances. A shoal that fled 20 must end nearer than
        // that, while one that fled only 7 may still roam up to 12 from home.
        EXPECT_LT(glm::length(s.school->centre() - home), std::max(fled, 12.0f));
    }
}

TEST(SeaLifeTest, MarineSnowStaysRoundTheCameraWhereverItGoes) {
    World w;
    GameObject* eye = w.createObject("Main Camera");
    eye->setTag("MainCamera");
    eye->addComponent<Camera>();
    GameObject* snow = buildMarineSnow(w, nullptr, 4);
    auto* specks = snow->getComponent<MarineSnow>();
    // Specks may lie up to half the box's extent from the camera on each axis; the extra
    // thousandth absorbs float rounding, which matters most after the jump to coordinates in the
    // hundreds.
    const float half = specks->extent * 0.5f + 1e-3f;
    // Still, gliding, a jump across the level, and a long dive.
    struct Move {
        Vec3 velocity;
        Vec3 jump;
        double seconds;
    };
    // The moves follow on from one another with the same camera and specks, so each starts where
    // the last one ended.
    const Move moves[] = {{Vec3(0.0f), Vec3(0.0f), 2.0},
                          {Vec3(6.0f, 0.0f, 3.0f), Vec3(0.0f), 5.0},
                          {Vec3(0.0f), Vec3(-500.0f, 20.0f, 800.0f), 0.5},
                          {Vec3(0.0f, -4.0f, 9.0f), Vec3(0.0f), 6.0}};
    for (const Move& m : moves) {
        eye->transform().setPosition(eye->transform().position() + m.jump);
        for (double t = 0.0; t < m.seconds; t += kFrame) {
            // The camera moves before the frame runs, so the specks are afterwards compared with
            // the position that frame saw.
            eye->transform().setPosition(eye->transform().position() +
                                         m.velocity * static_cast<float>(kFrame));
            w.runFrame(kFrame);
        }
        const Vec3 c = eye->transform().position();
        ASSERT_EQ(specks->specks().size(), static_cast<std::size_t>(specks->count));
        int octants[8] = {};
        for (const Vec3& p : specks->specks()) {
            const Vec3 d = p - c;
            ASSERT_LE(std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}), half);
            // Each axis gives one bit of the index: a speck at (+, -, +) from the camera goes to 1
            // + 0 + 4 = 5. An even spread puts an eighth of the specks in each octant, and the
            // check below asks for more than half of that.
            ++octants[(d.x > 0) + 2 * (d.y > 0) + 4 * (d.z > 0)];
        }
        // Spread through the box, not piled on one of its faces.
        for (int o : octants) EXPECT_GT(o, specks->count / 16);
    }
}

TEST(SeaLifeTest, SwayingKelpMovesNoColliderAndNoObjectOfTheLevel) {
    std::string error;
    const auto level = loadLevel(2, &error);
    ASSERT_TRUE(level) << error;
    World w;
    const Terrain terrain = Terrain::forLevel(*level);
    const LevelScenery scenery = buildLevelScenery(w, *level, terrain, nullptr);
    // Six frames pass before the snapshot, so it is compared with a level already running and not
    // with one just built.
    run(w, 0.1);
    struct Seen {
        GameObject* object;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Seen> before;
    int kelp = 0;
    w.forEachObject(
        [&](GameObject& o) {
            if (o.name() == "Kelp") {
                ++kelp;
                const auto* r = o.getComponent<MeshRenderer>();
                // A failed ASSERT returns from this lambda alone: the test is marked as failed,
                // but the clump is not recorded below.
                ASSERT_TRUE(r && r->material.sway > 0.0f) << "a clump that does not sway";
                EXPECT_EQ(o.childCount(), 0u) << "a clump is one mesh";
            }
            if (o.name() == "Kelp" || o.getComponent<Collider>())
                before.push_back({&o, o.transform().position(), o.transform().rotation()});
        },
        false);
    // Without this a level with no kelp would pass, as there would be no clump to compare.
    EXPECT_GT(kelp, 5);
    run(w, 3.0);
    for (const Seen& s : before) {
        // Compared exactly, without tolerance: the sway belongs to the material, so the transforms
        // must not change by even a rounding error.
        EXPECT_EQ(s.object->transform().position(), s.position) << s.object->name();
        EXPECT_EQ(s.object->transform().rotation(), s.rotation) << s.object->name();
    }
}

}  // namespace
}  // namespace ts

/*
 * Checks how RMlaser moves two texture offsets on its renderer and how its scroll rate changes
 * over time. The fixture seeds the random source and puts renderer and laser on one object, but
 * runs no frame, so each test decides what happens before the first one.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/maths/Random.h"
#include "platform/render/MeshRenderer.h"
#include "weapons/RMlaser.h"

namespace ts {
namespace {

class RMlaserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::setGlobalSeed(Random::kDefaultSeed);
        GameObject* beam = w.createObject("Beam");
        renderer = beam->addComponent<MeshRenderer>();
        laser = beam->addComponent<RMlaser>();
    }
    Vec2 mainOffset() const { return renderer->material.textureOffset(Material::kMainTex); }
    Vec2 noiseOffset() const { return renderer->material.textureOffset(Material::kNoiseTex); }

    World w;
    MeshRenderer* renderer = nullptr;
    RMlaser* laser = nullptr;
};

TEST_F(RMlaserTest, MainTextureScrollsByFrameTimeAndNoiseByGameTime) {
    w.runFrame(0.1);
    EXPECT_EQ(laser->textX.get(), renderer);
    laser->stopAllSequences();  // hold the rate still
    laser->aniDir = 2.0f;
    laser->scrollSpeed = 0.5f;
    w.setTimeScale(0.5f);  // game time now runs apart from real time
    // The main offset builds up frame by frame, so only its growth from here is checked. The noise
    // offset follows the whole game time, 0.1 + 0.05 + 0.05 = 0.2 s, including the frame before
    // the rate was set, and runs the opposite way.
    const float before = laser->offSet;
    w.runFrame(0.1);
    w.runFrame(0.1);
    EXPECT_NEAR(laser->offSet, before + 0.1f, 1e-5f);
    EXPECT_NEAR(mainOffset().x, laser->offSet, 1e-6f);
    EXPECT_EQ(mainOffset().y, 0.0f);
    EXPECT_NEAR(w.gameTime(), 0.2, 1e-9);
    EXPECT_NEAR(noiseOffset().x, -0.2f, 1e-5f);  // game time × 2 × 0.5
    EXPECT_EQ(noiseOffset().y, 0.0f);
}

TEST_F(RMlaserTest, ScrollRateWandersAroundOne) {
    // Both start outside the possible range, so the first sample replaces them.
    float low = 10.0f, high = -10.0f;
    int changes = 0;
    float last = laser->aniDir;
    for (int i = 0; i < 600; ++i) {
        w.runFrame(1.0 / 60.0);
        if (laser->aniDir != last) ++changes;
        last = laser->aniDir;
        low = std::min(low, last);
        high = std::max(high, last);
    }
    // A new pull toward 0.5..1.5 about every second over ten seconds.
    EXPECT_GE(changes, 4);
    // The limits are wide because the timing is random; a rate that changed on each of the 600
    // frames would still fail.
    EXPECT_LE(changes, 30);
    EXPECT_GE(low, 0.5f);
    EXPECT_LE(high, 1.5f);
    EXPECT_LT(low, high);
}

TEST_F(RMlaserTest, WithoutARendererOnlyTheRateWanders) {
    // The renderer goes before the first frame, so the laser never finds one and its offset stays
    // at zero.
    renderer->gameObject().removeComponent(renderer);
    renderer = nullptr;
    for (int i = 0; i < 120; ++i) w.runFrame(1.0 / 60.0);
    EXPECT_FALSE(laser->textX);
    EXPECT_EQ(laser->offSet, 0.0f);
}

}  // namespace
}  // namespace ts

/*
 * Checks when a projectile with DestroyBullet disappears and what it leaves behind. One test flies
 * a real shot into a target, with a ContactProbe on the same projectile recording the contact to
 * compare against. Another hands made-up contacts straight to onContactBegin to control the number
 * of points and the body that was hit. The last lets a shot miss and times its life with a pause
 * in the middle. The probe's record is static, so it has to be reset before each shot whose
 * contact is examined.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/DestroyBullet.h"

namespace ts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Rides on the projectile: notes the frame and points of its first contact, and whether the
// projectile was still there late in that frame.
class ContactProbe : public Behaviour {
    TS_COMPONENT(ContactProbe)
public:
    // Zero means no contact yet. The record is static because the projectile, and the probe on it,
    // are gone by the time the test reads it.
    static inline unsigned long long contactFrame = 0;
    static inline std::vector<ContactPoint> points;
    static inline bool lateInContactFrame = false;

    static void reset() {
        contactFrame = 0;
        points.clear();
        lateInContactFrame = false;
    }

    void onContactBegin(const Contact& c) override {
        // Later contacts must not overwrite the first, whose points are matched with the sparks.
        if (contactFrame != 0) return;
        contactFrame = time::frameCount();
        points = c.points;
    }
    void onLateUpdate() override {
        // Being called here in the contact frame proves that the projectile was not removed in the
        // middle of that frame.
        if (contactFrame == time::frameCount()) lateInContactFrame = true;
    }
};

class DestroyBulletTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContactProbe::reset();
        spark = w.createTemplate("Spark");
        spark->setTag("Spark");
        projectile = w.createTemplate("Projectile");
        projectile->setTag("PlayerBullet");
        projectile->addComponent<SphereCollider>()->radius = 0.15f;
        projectile->addComponent<Rigidbody>()->setUseGravity(false);
        projectile->addComponent<DestroyBullet>()->spark = spark;
        projectile->addComponent<ContactProbe>();
    }

    GameObject* fire(Vec3 from, Vec3 velocity) {
        GameObject* p = w.spawn(*projectile, from, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        p->getComponent<Rigidbody>()->setVelocity(velocity);
        return p;
    }
    std::vector<GameObject*> sparks() const { return w.findAllWithTag("Spark"); }

    World w;
    GameObject* spark = nullptr;
    GameObject* projectile = nullptr;
};

TEST_F(DestroyBulletTest, GoneAtTheEndOfItsContactFrameLeavingOneSparkPerPoint) {
    struct Case {
        const char* name;
        bool targetHasBody;
    };
    for (const Case c : {Case{"scenery", false}, Case{"an enemy's body", true}}) {
        ContactProbe::reset();
        GameObject* target = w.createObject("Target");
        target->transform().setPosition(Vec3(0.0f, 0.0f, 5.0f));
        target->addComponent<BoxCollider>()->size = Vec3(4.0f, 4.0f, 1.0f);
        if (c.targetHasBody) target->addComponent<Rigidbody>()->setUseGravity(false);

        Ref<GameObject> shot = fire(Vec3(0.0f), Vec3(0.0f, 0.0f, 20.0f));
        // At 20 units per second the 0.15 radius sphere has 4.35 units to go to the face at z =
        // 4.5, about 0.22 s or 14 frames. The limit of 60 stops the loop if the contact never
        // comes.
        for (int i = 0; i < 60 && ContactProbe::contactFrame == 0; ++i) {
            w.runFrame(kFrame);
            if (ContactProbe::contactFrame == 0) {
                ASSERT_TRUE(shot) << c.name;
            }
        }
        ASSERT_NE(ContactProbe::contactFrame, 0u) << c.name;
        EXPECT_TRUE(ContactProbe::lateInContactFrame) << c.name;
        EXPECT_FALSE(shot) << c.name;
        const auto left = sparks();
        ASSERT_FALSE(ContactProbe::points.empty()) << c.name;
        ASSERT_EQ(left.size(), ContactProbe::points.size()) << c.name;
        for (std::size_t i = 0; i < left.size(); ++i)
            EXPECT_NEAR(glm::distance(left[i]->transform().position(), ContactProbe::points[i].point), 0.0f,
                        1e-5f);
        // Target and sparks are cleared so that the second case starts with an empty path and its
        // own spark count.
        w.destroy(target);
        for (auto* s : left) w.destroy(s);
    }
}

TEST_F(DestroyBulletTest, EveryContactPointGetsASparkInOrderUnlessItIsTheShotsOwnBody) {
    GameObject* bodiless = w.createTemplate("Bodiless");
    bodiless->addComponent<DestroyBullet>()->spark = spark;
    struct Case {
        const char* name;
        std::size_t points;
        bool withBody;
        bool otherIsOwnBody;
        std::size_t sparks;
    };
    const Case cases[] = {
        {"no points", 0, true, false, 0},
        {"one point", 1, true, false, 1},
        {"three points", 3, true, false, 3},
        {"own body", 3, true, true, 0},
        {"body-less shot against scenery", 2, false, false, 2},
    };
    for (const auto& c : cases) {
        GameObject* shot = w.spawn(c.withBody ? *projectile : *bodiless, Vec3(0.0f, 50.0f, 0.0f),
                                   Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Ref<GameObject> alive = shot;
        Contact contact;
        // The contact's rigidbody is set to the shot's own body here, the case in which no spark
        // may appear. In the other cases it keeps its default, even for the shot without a body.
        if (c.otherIsOwnBody) contact.rigidbody = shot->getComponent<Rigidbody>();
        for (std::size_t i = 0; i < c.points; ++i)
            contact.points.push_back({Vec3(1.0f * i, 2.0f, 3.0f), Vec3(0, 0, -1)});
        // Calling the handler directly fixes the number and order of the points, which a simulated
        // collision would not.
        shot->getComponent<DestroyBullet>()->onContactBegin(contact);
        const auto left = sparks();
        ASSERT_EQ(left.size(), c.sparks) << c.name;
        for (std::size_t i = 0; i < c.sparks; ++i) {
            EXPECT_EQ(left[i]->transform().position(), contact.points[i].point) << c.name;
            EXPECT_EQ(left[i]->transform().rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f)) << c.name;
        }
        // The sparks exist at once, but the shot must last until the frame ends. It then goes in
        // every case, including those with no points or with its own body.
        EXPECT_TRUE(alive) << c.name;
        w.runFrame(kFrame);
        EXPECT_FALSE(alive) << c.name;
        for (auto* s : left) w.destroy(s);
    }
}

TEST_F(DestroyBulletTest, ShotThatHitsNothingLastsThreeSecondsOfGameTime) {
    Ref<GameObject> shot = fire(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    for (int i = 0; i < 60; ++i) w.runFrame(kFrame);
    w.setTimeScale(0.0f);
    for (int i = 0; i < 600; ++i) w.runFrame(kFrame);  // ten seconds paused
    EXPECT_TRUE(shot);
    w.setTimeScale(1.0f);
    for (int i = 0; i < 114; ++i) w.runFrame(kFrame);  // 2.9 s of game time in all
    EXPECT_TRUE(shot);
    // Nine more frames add 0.15 s, taking game time from 2.9 to 3.05 s. The ten paused seconds
    // count for nothing.
    for (int i = 0; i < 9; ++i) w.runFrame(kFrame);
    EXPECT_FALSE(shot);
}

}  // namespace
}  // namespace ts

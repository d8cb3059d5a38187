#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/core/World.h"

namespace ts {
namespace {

// A content-style controller: "Walk" swings the model's first child, "Attack" follows a trigger.
class ArmController : public AnimatorController {
public:
    void transitions(Animator& a) override {
        if (a.consumeTrigger("attack"))
            a.play("Attack");
        else if (a.state() == "Attack" && a.timeInState() >= 0.5)
            a.play(a.getBool("walking") ? "Walk" : "Idle");
    }
    void pose(Animator& a, GameObject& model, double t) override {
        float angle = a.state() == "Walk"     ? static_cast<float>(t) * 90.0f
                      : a.state() == "Attack" ? 45.0f
                                              : 0.0f;
        model.child(0)->transform().setLocalEulerAngles(Vec3(angle, 0, 0));
    }
};

struct AnimScene {
    World world;
    GameObject* model = world.createObject("Robot");
    GameObject* arm = world.createObject("Arm", model);
    float armAngle() const { return arm->transform().localEulerAngles().x; }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.runFrame(dt);
    }
};

TEST(AnimationTest, AnimatorPosesTheModelFromItsStateAndTime) {
    AnimScene s;
    auto* anim = s.model->addComponent<Animator>();
    anim->controller = std::make_shared<ArmController>();
    anim->play("Walk");
    s.frames(3);
    EXPECT_NEAR(s.armAngle(), 27.0f, 0.5f);
    anim->setTrigger("attack");
    s.frames(1);
    EXPECT_EQ(anim->state(), "Attack");
    EXPECT_NEAR(s.armAngle(), 45.0f, 0.5f);
    anim->setBool("walking", true);
    s.frames(6);
    EXPECT_EQ(anim->state(), "Walk");

    // Frozen game time holds the pose; a disabled animator leaves the model alone.
    s.world.setTimeScale(0.0f);
    float held = s.armAngle();
    s.frames(3);
    EXPECT_NEAR(s.armAngle(), held, 1e-3f);
    s.world.setTimeScale(1.0f);
    anim->setEnabled(false);
    s.frames(3);
    EXPECT_NEAR(s.armAngle(), held, 1e-3f);
}

// Enemy scripts ask for "walk", "Swim" or "AttackUp" in every frame they want it: the state must
// run on, or the model stands frozen in its first pose.
TEST(AnimationTest, PlayingTheStateAlreadyPlayingLetsItRunOn) {
    AnimScene s;
    auto* anim = s.model->addComponent<Animator>();
    anim->controller = std::make_shared<ArmController>();
    for (int i = 0; i < 4; ++i) {
        anim->play("Walk");
        s.frames(1);
    }
    EXPECT_NEAR(anim->timeInState(), 0.4, 1e-6);
    EXPECT_NEAR(s.armAngle(), 36.0f, 0.5f);
    EXPECT_EQ(anim->playCount(), 1u);

    // Another state still starts from its top, and coming back starts "Walk" afresh.
    anim->play("Idle");
    anim->play("Walk");
    s.frames(1);
    EXPECT_NEAR(anim->timeInState(), 0.1, 1e-6);
    EXPECT_EQ(anim->playCount(), 3u);
}

TEST(AnimationTest, ClipPlayerPlaysNamedClipsToTheirEndOrRoundAgain) {
    AnimScene s;
    auto* player = s.model->addComponent<ClipPlayer>();
    auto clip = [&](const char* name, double length, bool loop) {
        auto c = std::make_shared<AnimationClip>();
        c->name = name;
        c->length = length;
        c->loop = loop;
        GameObject* arm = s.arm;
        c->pose = [arm](GameObject&, double t) {
            arm->transform().setLocalEulerAngles(Vec3(static_cast<float>(t) * 100.0f, 0, 0));
        };
        return c;
    };
    player->clips["Fire"] = clip("Fire", 0.3, false);
    player->clips["Spin"] = clip("Spin", 0.5, true);
    EXPECT_TRUE(player->play("Fire"));
    s.frames(5);
    EXPECT_NEAR(s.armAngle(), 30.0f, 0.5f);  // held on its last pose
    EXPECT_FALSE(player->isPlaying());
    player->play("Spin");
    s.frames(7);  // 0.7 s into a 0.5 s loop
    EXPECT_NEAR(s.armAngle(), 20.0f, 0.5f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->play("NoSuchClip"));
    EXPECT_EQ(player->lastPlayed(), "NoSuchClip");
}

}  // namespace
}  // namespace ts

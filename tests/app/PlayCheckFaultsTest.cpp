// Each play check catches its fault: an idle run of a level with one thing broken on purpose (a
// form sunk into the seabed, a push with nobody steering, a camera looking away, a gun fired into
// the floor, an animation restarted every frame, a button wired to nothing) ends with that check
// failed and naming the object, and an untouched run of the same level passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameLoop.h"
#include "app/HeadlessPlatform.h"
#include "app/PlayChecks.h"
#include "app/Players.h"
#include "content/Scenes.h"
#include "platform/animation/Animation.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/maths/Random.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"
#include "vehicle/HurdleDetection.h"
#include "weapons/PlyerBulletController.h"

namespace ts {
namespace {

// Breaks the game a little on every frame after `from` game seconds.
class Sabotage : public FrameSystem {
public:
    Sabotage(double from, std::function<void(World&)> act) : from_(from), act_(std::move(act)) {}
    void afterLateUpdate(World& w) override {
        if (w.gameTime() >= from_) act_(w);
    }

private:
    double from_;
    std::function<void(World&)> act_;
};

struct Outcome {
    std::vector<PlayCheckFault> faults;
    std::string shown;
};

Outcome playIdle(int level, double seconds, Sabotage* sabotage, bool buttons = false) {
    resetSharedValuesForTests();
    Application::clearQuitRequest();
    World world;
    registerScenes(world);
    Settings::openInMemory();
    Random::setGlobalSeed(Random::kDefaultSeed);
    Settings::setInt(kLevelNo, level);
    // Broken after the game's own late update and before the checks look.
    if (sabotage) world.addSystem(sabotage);
    PlayChecks checks(level);
    checks.setIdlePlayer(!buttons);
    world.addSystem(&checks);
    ButtonPlayer player(&checks);
    if (buttons) world.addSystem(&player);
    HeadlessPlatform platform;
    platform.setFrameLimit(static_cast<long long>(seconds * 60.0));
    world.loadScene("Game_Play");
    runGameLoop(world, platform);
    world.removeSystem(&checks);
    if (buttons) world.removeSystem(&player);
    if (sabotage) world.removeSystem(sabotage);
    checks.finish(world);
    Settings::close();
    Outcome o;
    o.faults = checks.faults();
    for (const PlayCheckFault& f : o.faults) o.shown += f.line() + "\n";
    return o;
}

const PlayCheckFault* find(const Outcome& o, const std::string& check) {
    for (const PlayCheckFault& f : o.faults)
        if (f.check == check) return &f;
    return nullptr;
}

TEST(PlayCheckFaultsTest, EachCheckNamesTheFaultItIsMadeFor) {
    struct Case {
        const char* check;
        const char* object;  // a part of the path the fault names
        std::function<void(World&)> breakIt;
    } cases[] = {
        {"seabed", "PlayerVan/",
         [](World& w) {
             if (GameObject* f = playerForm(w)) {
                 Vec3 p = f->transform().position();
                 f->transform().setPosition(Vec3(p.x, -30.0f, p.z));
             }
         }},
        {"shove", "PlayerVan/",
         [](World& w) {
             if (GameObject* f = playerForm(w))
                 f->transform().setPosition(f->transform().position() + Vec3(0.2f, 0, 0));
         }},
        {"camera", "PlayerVan/",
         [](World&) {
             if (Camera* c = Camera::main())
                 c->transform().setRotation(
                     glm::quatLookAtLH(Vec3(0.0f, 1.0f, 0.0001f), Vec3(0.0f, 0.0f, 1.0f)));
         }},
        {"shot", "PlayerBullet",
         [](World& w) {
             // The robot's chest gun turned to the floor, and fired.
             auto* gun = w.findComponent<PlyerBulletController>();
             if (!gun || !gun->RoboBulletPos) return;
             gun->RoboBulletPos->transform().setRotation(
                 glm::quatLookAtLH(Vec3(0.0f, -1.0f, 0.0001f), Vec3(0.0f, 0.0f, 1.0f)));
             gun->OnRoboFireDown();
         }},
        {"animation", "Enemies/",
         [](World& w) {
             // Entered afresh every frame: the state never gets past its start.
             w.forEachObject(
                 [](GameObject& o) {
                     if (auto* a = o.getComponent<Animator>(); a && a->state() == "Swim") {
                         a->play("Idle");
                         a->play("Swim");
                     }
                 },
                 false);
         }},
    };
    for (const Case& c : cases) {
        Sabotage s(6.0, c.breakIt);
        const Outcome o = playIdle(1, 14.0, &s);
        const PlayCheckFault* f = find(o, c.check);
        ASSERT_NE(f, nullptr) << c.check << " was not caught; found:\n" << o.shown;
        EXPECT_NE(f->object.find(c.object), std::string::npos) << f->line();
        EXPECT_GT(f->frame, 6u * 60u) << f->line();
    }
}

TEST(PlayCheckFaultsTest, AnUntouchedIdleRunPassesTheFrameChecks) {
    const Outcome o = playIdle(1, 14.0, nullptr);
    for (const char* check : {"seabed", "shove", "camera", "animation"})
        EXPECT_EQ(find(o, check), nullptr) << o.shown;
}

// Shots are judged as they leave the gun, also while the player changes form and neither form is
// in play (the robot's controls stay up during the change to the car): a shot with its flash
// passes, one without is named.
TEST(PlayCheckFaultsTest, EveryShotIsJudgedAsItLeavesTheGun) {
    struct Case {
        const char* what;
        bool gunShot;   // the robot's gun, which lights a flash
        bool bareShot;  // a shot that lights none, far from the gun
        bool changeForm;
        bool faultExpected;
    } cases[] = {
        {"the gun fired while the form changes", true, false, true, false},
        {"a shot without a flash", false, true, false, true},
        {"a shot without a flash while the form changes", false, true, true, true},
        {"a shot without a flash while the gun's flash shines", true, true, false, true},
    };
    for (const Case& c : cases) {
        bool changed = false, fired = false;
        Sabotage act(6.0, [&](World& w) {
            GameObject* hud = w.findByName("HUD");
            if (!hud) return;
            if (c.changeForm && !changed) {
                changed = true;
                hud->find("RoboControls/Transform")->getComponent<Button>()->click();
            }
            if (fired || w.gameTime() < 7.0) return;
            fired = true;
            if (c.gunShot) hud->find("RoboControls/GunButton")->getComponent<Button>()->click();
            if (c.bareShot) {
                GameObject* shot = w.createObject("BareShot");
                shot->setTag("PlayerBullet");
                shot->transform().setPosition(Vec3(0.0f, 60.0f, 0.0f));
            }
        });
        const Outcome o = playIdle(1, 14.0, &act);
        EXPECT_TRUE(fired) << c.what;
        EXPECT_EQ(find(o, "flash") != nullptr, c.faultExpected) << c.what << "\n" << o.shown;
    }
}

// While the car turns into the robot the camera frames the transformation model; the car stays
// in play under it until the change ends and may drift off meanwhile (here it sinks away fast).
// The model in view is the player's vehicle in view.
TEST(PlayCheckFaultsTest, TheCameraFramingTheModelOfAChangeSeesThePlayer) {
    bool toCar = false, toRobot = false;
    Sabotage act(6.0, [&](World& w) {
        GameObject* hud = w.findByName("HUD");
        if (!hud) return;
        if (!toCar) {
            toCar = true;
            hud->find("RoboControls/Transform")->getComponent<Button>()->click();
        }
        if (!toRobot && w.gameTime() >= 11.0) {
            toRobot = true;
            hud->find("CarControls/Transform")->getComponent<Button>()->click();
        }
        GameObject* car = w.findByName("PlayerVan")->find("Car0");
        if (toRobot && car->activeInHierarchy())
            car->transform().setPosition(car->transform().position() + Vec3(0.0f, -0.4f, 0.0f));
    });
    const Outcome o = playIdle(1, 16.0, &act);
    EXPECT_TRUE(toRobot);
    EXPECT_EQ(find(o, "camera"), nullptr) << o.shown;
}

TEST(PlayCheckFaultsTest, AButtonWiredToNothingIsNamed) {
    // A button on the HUD that a finger can press and that does nothing at all.
    Sabotage addDeadButton(0.0, [](World& w) {
        static World* added = nullptr;
        if (added == &w) return;
        GameObject* hud = nullptr;
        for (auto& r : w.roots())
            if (r->name() == "HUD") hud = r.get();
        if (!hud) return;
        added = &w;
        GameObject* o = w.createObject("DeadButton", hud);
        o->addComponent<Button>();
    });
    const Outcome o = playIdle(1, 120.0, &addDeadButton, true);
    const PlayCheckFault* f = find(o, "button");
    ASSERT_NE(f, nullptr) << o.shown;
    EXPECT_EQ(f->object, "HUD/DeadButton") << o.shown;
}

}  // namespace
}  // namespace ts

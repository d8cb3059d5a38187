/*
 * Builds the world that the enemy fixtures share and gives them helpers to add an enemy, fake a
 * contact and advance time. SetUp must run first, so a fixture that overrides it calls this one
 * before adding its own objects. Enemies come back from enemy() partly wired: the test sets the
 * player references before it runs a frame.
 */
#pragma once
// A tiny gameplay scene for enemy tests: a level controller playing level 1, the two player forms
// and hand-made contacts.
#include <gtest/gtest.h>

#include "level/GamePlayController.h"
#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/pathmover/PathMover.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"

namespace ts {

class EnemyTestScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        // Settings and shared statics outlive a World, so both are cleared before the level is
        // stored and the controller is created; otherwise one test's kills or cash would leak into
        // the next.
        Settings::resetForTests();
        resetSharedValuesForTests();
        Settings::setInt(kLevelNo, 1);
        Settings::setInt(kLevelOpen, 1);
        World::BuildScope scope(w);
        controller = w.createObject("GameController");
        controller->setTag("GameController");
        level = controller->addComponent<GamePlayController>();
        robotForm = w.createObject("PlayerRobot");
        carForm = w.createObject("PlayerShark");
        carForm->setActive(false);
        bullet = w.createObject("Shot");
        bullet->setTag("PlayerBullet");
    }
    void TearDown() override { resetSharedValuesForTests(); }

    // An enemy carrying T, a health bar, a path mover that stands still and an animator that only
    // records what it is told.
    template <class T>
    T* enemy(const char* tag, Vec3 at = Vec3(0.0f)) {
        World::BuildScope scope(w);
        GameObject* o = w.createObject("Enemy");
        o->setTag(tag);
        o->transform().setPosition(at);
        // Created first so that it is child 0, where the death test looks for it.
        GameObject* effect = w.createObject("DeathEffect", o);
        effect->setActive(false);
        auto* bar = w.createObject("HealthBar", o)->addComponent<Image>();
        auto* path = o->addComponent<PathMover>();
        // The path needs somewhere to lead, but at speed 0 it cannot shift the enemy; any movement
        // a test sees comes from the script.
        path->points = {at, at + Vec3(0.0f, 0.0f, 1.0f)};
        path->speed = 0.0f;
        o->addComponent<Animator>();
        o->addComponent<MinimapMarker>();
        // Added last, when the mover, animator and marker are already on the object for the script
        // to find.
        auto* script = o->template addComponent<T>();
        script->roboHealthbar = bar;
        return script;
    }

    // The toucher fills all three roles, so a script may read the tag from whichever one it uses.
    // The points are default values; just their number is meaningful.
    Contact touchBy(GameObject* other, int points = 1) const {
        Contact c;
        c.gameObject = other;
        c.colliderObject = other;
        c.bodyObject = other;
        c.points.resize(static_cast<std::size_t>(points));
        return c;
    }

    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) w.runFrame(dt);
    }
    // The small tolerance keeps rounding in the summed frame times from adding an extra frame: 1.0
    // s at 1/60 is 60 frames. Less time than asked may pass if the game freezes.
    void runFor(double seconds, double dt = kFrame) {
        const double until = w.gameTime() + seconds;
        // Stops early once game time is frozen (an end-of-level panel).
        while (w.gameTime() < until - 1e-9 && w.timeScale() > 0.0f) w.runFrame(dt);
    }
    // Exact equality works because SetUp clears the cash; a test that stores cash itself or wins
    // twice cannot use this.
    bool won() const { return Settings::getInt(kTotalCash) == GamePlayController::kWinReward; }

    // The pointers below refer to objects in this world and must not be used beyond it.
    World w;
    GameObject* controller = nullptr;
    GamePlayController* level = nullptr;
    GameObject* robotForm = nullptr;
    GameObject* carForm = nullptr;
    GameObject* bullet = nullptr;
};

}  // namespace ts

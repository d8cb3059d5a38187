#pragma once
// A headless world with the gameplay scene and the stand-in front-end scenes, a clean store and
// clean shared values, and a few ways to reach into the scene by path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "content/GamePlayScene.h"
#include "content/StubScenes.h"
#include "enemies/EnemyRobotScript.h"
#include "hud/GamePlayUIController.h"
#include "level/GamePlayController.h"
#include "level/TimeController.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"

namespace ts {

class GamePlayFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        resetAll();
        registerStubScenes(w);
    }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        Settings::resetForTests();
        resetSharedValuesForTests();
        Audio::clearPlays();
        Input::reset();
    }

    // The bare scene (no level content, no camera introduction); a test may register its own
    // "Game_Play" first.
    void startLevel(int levelNo, int levelOpen) {
        Settings::setInt(kLevelNo, levelNo);
        Settings::setInt(kLevelOpen, levelOpen);
        if (!w.hasScene(kGamePlaySceneName)) {
            GamePlayLayout bare;
            bare.levels = false;
            registerGamePlayScene(w, bare);
        }
        w.loadScene(kGamePlaySceneName);
        frame();
    }

    void frame() { w.runFrame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Whole frames covering `s` seconds of real time.
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    GameObject* at(std::string_view path) const {
        const auto slash = path.find('/');
        GameObject* root = w.findByName(path.substr(0, slash));
        if (!root || slash == std::string_view::npos) return root;
        // Roots are found active only; below them inactive objects count too.
        return root->find(path.substr(slash + 1));
    }
    GameObject* must(std::string_view path) const {
        GameObject* o = at(path);
        EXPECT_NE(o, nullptr) << "no object at " << path;
        return o;
    }
    bool active(std::string_view path) const {
        GameObject* o = must(path);
        return o && o->activeInHierarchy();
    }
    bool activeSelf(std::string_view path) const {
        GameObject* o = must(path);
        return o && o->activeSelf();
    }
    std::string text(std::string_view path) const {
        GameObject* o = must(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    bool press(std::string_view path) const {
        GameObject* o = must(path);
        Button* b = o ? o->getComponent<Button>() : nullptr;
        return b && b->click();
    }

    GamePlayController* level() const { return must("GameController")->getComponent<GamePlayController>(); }
    TimeController* timer() const { return must("GameController")->getComponent<TimeController>(); }
    GamePlayUIController* hud() const {
        return must("HUD/GamePlayUIController")->getComponent<GamePlayUIController>();
    }

    // Kills the level's enemies the way enemies do, then the win test they call.
    void killAndCheck(int kills) {
        EnemyRobotScript::enemyDead += kills;
        level()->CheckWin();
    }

    static bool logged(std::string_view line, std::uint64_t since = 0) {
        return Log::containsSince(line, since);
    }

    World w;
};

}  // namespace ts

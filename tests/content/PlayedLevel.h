#pragma once
// A level of the gameplay scene, started as a player starts it, for tests that play in it; the
// stored settings and shared values are cleared before and after.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "content/GamePlayScene.h"
#include "content/LevelData.h"
#include "content/StubScenes.h"
#include "content/Terrain.h"
#include "platform/application/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/SharedValues.h"

namespace ts::test {

inline void resetGameState() {
    Settings::resetForTests();
    resetSharedValuesForTests();
    Audio::clearPlays();
    Input::reset();
    Application::clearQuitRequest();
    clearGamePlayBuildError();
}

struct PlayedLevel {
    static constexpr double kFrame = 1.0 / 60.0;

    explicit PlayedLevel(int n, const GamePlayLayout& layout = {}) : levelNo(n) {
        resetGameState();
        registerStubScenes(w);
        registerGamePlayScene(w, layout);
        Settings::setInt("LevelNo", levelNo);
        Settings::setInt("LevelOpen", levelNo);
        w.loadScene(kGamePlaySceneName);
        w.runFrame(kFrame);
        std::string error;
        level = loadLevel(levelNo, &error);
        if (!level) ADD_FAILURE() << error;
        if (level) terrain.emplace(Terrain::forLevel(*level));
    }
    ~PlayedLevel() { resetGameState(); }
    PlayedLevel(const PlayedLevel&) = delete;
    PlayedLevel& operator=(const PlayedLevel&) = delete;

    void frame() { w.runFrame(kFrame); }
    void seconds(double s) {
        for (long i = std::lround(s / kFrame); i > 0; --i) frame();
    }
    // "Root/child/path" from a root object's name.
    GameObject* at(std::string_view path) const {
        const auto slash = path.find('/');
        GameObject* root = w.findByName(path.substr(0, slash));
        if (!root || slash == std::string_view::npos) return root;
        return root->find(path.substr(slash + 1));
    }
    bool active(std::string_view path) const {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    // Presses a shown button as a finger would; false when it is not there to press.
    bool press(std::string_view path) const {
        GameObject* o = at(path);
        Button* b = o ? o->getComponent<Button>() : nullptr;
        return b && b->gameObject().activeInHierarchy() && b->click();
    }
    float ground(Vec3 p) const { return terrain ? terrain->terrainHeight(p.x, p.z) : 0.0f; }

    int levelNo;
    World w;
    std::optional<LevelData> level;
    std::optional<Terrain> terrain;
};

}  // namespace ts::test

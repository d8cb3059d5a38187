#pragma once
// The game's full scene registry on a clean store, a fixed frame, and the front end's scripts at
// hand by type.
#include <cmath>
#include <string>

#include "content/Scenes.h"
#include "frontend/GarageFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace ts::test {

// Fades and keyboard focus advance before the updates, as in the game loop.
class UiFrameStart : public FrameSystem {
public:
    void beforeUpdate(World& w) override { UiSystem::beginFrame(w.frameTime(), w.unscaledFrameTime()); }
};

class MenuWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    GarageEnvironment env;
    World w;
    UiFrameStart ui;

    MenuWorld() {
        UiFocus::reset();
        registerScenes(w);
        w.addSystem(&ui);
    }
    ~MenuWorld() {
        w.removeSystem(&ui);
        UiFocus::reset();
    }
    // Runs frames until the game time has reached `t`.
    void until(double t) {
        while (w.gameTime() + 1e-9 < t) frame();
    }

    // Loads the scene and runs its first frame.
    void open(const std::string& scene) {
        w.loadScene(scene);
        frame();
    }
    void frame() {
        w.runFrame(kFrame);
        Input::beginFrame();
    }
    void seconds(double s) {
        for (long i = std::lround(s / kFrame); i > 0; --i) frame();
    }
    // A key that goes down (or up) for the next frame.
    void keyDown(Key k) {
        Input::press(k);
        w.runFrame(kFrame);
        Input::beginFrame();
    }
    void keyUp(Key k) {
        Input::release(k);
        w.runFrame(kFrame);
        Input::beginFrame();
    }
    GameObject* find(const std::string& path) {
        auto slash = path.find('/');
        GameObject* root = w.findByName(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->find(path.substr(slash + 1));
    }
    Button* button(const std::string& path) {
        GameObject* o = find(path);
        return o ? o->getComponent<Button>() : nullptr;
    }
    std::string text(const std::string& path) {
        GameObject* o = find(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    bool active(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    template <class T>
    T* script() {
        T* found = nullptr;
        w.forEachObject([&](GameObject& o) {
            if (!found) found = o.getComponent<T>();
        });
        return found;
    }
};

}  // namespace ts::test

/*
 * Builds a world with one canvas stretched over the screen and offers helpers that place elements,
 * clickable buttons and joysticks on it.
 */
#pragma once
// A small canvas for UI tests: the screen is the 1920x1080 reference size, so screen pixels and
// canvas units agree.
#include "platform/core/World.h"
#include "platform/joystick/Joystick.h"
#include "platform/render/Screen.h"
#include "platform/ui/Ui.h"

namespace ts::test {

struct UiScene {
    World world;
    GameObject* canvas;
    int clicks = 0;

    UiScene() {
        Screen::setSize(1920, 1080);
        canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        auto* r = canvas->addComponent<UiRect>();
        r->anchorMin = Vec2(0.0f);
        r->anchorMax = Vec2(1.0f);
        r->size = Vec2(0.0f);
    }

    // The centre counts from the parent's lower-left corner, because both anchors are zero;
    // without a parent that is the canvas, so it equals the screen position.
    GameObject* element(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent ? parent : canvas);
        auto* r = o->addComponent<UiRect>();
        r->anchorMin = r->anchorMax = Vec2(0.0f);
        r->anchoredPosition = centre;
        r->size = size;
        return o;
    }
    Button* button(const std::string& name, Vec2 centre, Vec2 size = Vec2(200, 100), int* counter = nullptr) {
        GameObject* o = element(name, centre, size);
        o->addComponent<Image>();
        auto* b = o->addComponent<Button>();
        int* c = counter ? counter : &clicks;
        // The callback keeps a bare pointer, so a counter passed in must outlive the button's last
        // click, and a scene using its own counter must not be copied or moved.
        b->clickCallbacks.push_back([c] { ++*c; });
        return b;
    }
    Joystick* joystick(const std::string& name, Vec2 centre) {
        GameObject* o = element(name, centre, Vec2(300));
        auto* j = o->addComponent<Joystick>();
        // Moving a finger 100 units from the centre gives full deflection.
        j->radius = 100.0f;
        return j;
    }
};

}  // namespace ts::test

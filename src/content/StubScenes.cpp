#include "content/StubScenes.h"

#include <string>

#include "platform/core/World.h"
#include "platform/ui/Ui.h"

namespace ts {

namespace {

constexpr const char* kStubbed[] = {"Objective_Scene", "Level_Selection", "Start_menu", "Main_Menu"};

void buildStub(World& w, const std::string& name) {
    World::BuildScope scope(w);
    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<Canvas>();
    auto* full = canvas->addComponent<UiRect>();
    full->anchorMin = Vec2(0.0f);
    full->anchorMax = Vec2(1.0f);
    full->size = Vec2(0.0f);
    GameObject* title = w.createObject("Title", canvas);
    title->addComponent<UiRect>()->size = Vec2(1200.0f, 120.0f);
    title->addComponent<Text>()->text = name;
}

}  // namespace

void registerStubScenes(World& world) {
    for (const char* name : kStubbed) {
        if (world.hasScene(name)) continue;
        const std::string scene = name;
        world.registerScene(scene, [scene](World& w) { buildStub(w, scene); });
    }
}

}  // namespace ts

#include "content/StubScenes.h"

#include <string>

#include "platform/core/World.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {

constexpr const char* kStubbed[] = {"Objective_Scene", "Level_Selection", "Start_menu", "Main_Menu"};

// Stands in for a menu scene that is not built yet: it starts game time again, as every menu
// does, and its one button goes on to the level stored in "LevelNo".
class StandInMenu : public Behaviour {
    TS_COMPONENT(StandInMenu)
public:
    Ref<Text> title;
    std::string sceneName;

    void onCreate() override {
        time::setTimeScale(1.0f);
        if (title) {
            int level = Settings::getInt(kLevelNo, 0);
            title->text = sceneName + "\nLevel " + std::to_string(isValidLevel(level) ? level : 1);
        }
    }
    void Continue() {
        time::setTimeScale(1.0f);
        loadScene("Game_Play");
    }
    void operations(Operations& ops) override { TS_OP(ops, Continue); }
};

void buildStub(World& w, const std::string& name) {
    World::BuildScope scope(w);
    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<Canvas>();
    auto* full = canvas->addComponent<UiRect>();
    full->anchorMin = Vec2(0.0f);
    full->anchorMax = Vec2(1.0f);
    full->size = Vec2(0.0f);
    auto* back = canvas->addComponent<Image>();
    back->color = Vec4(0.02f, 0.12f, 0.2f, 0.85f);
    back->raycastTarget = false;

    GameObject* title = w.createObject("Title", canvas);
    auto* titleRect = title->addComponent<UiRect>();
    titleRect->size = Vec2(1200.0f, 240.0f);
    titleRect->anchoredPosition = Vec2(0.0f, 120.0f);
    auto* text = title->addComponent<Text>();
    text->fontSize = 64.0f;

    auto* menu = canvas->addComponent<StandInMenu>();
    menu->title = text;
    menu->sceneName = name;

    GameObject* ok = w.createObject("OkButton", canvas);
    auto* okRect = ok->addComponent<UiRect>();
    okRect->size = Vec2(360.0f, 120.0f);
    okRect->anchoredPosition = Vec2(0.0f, -160.0f);
    ok->addComponent<Image>()->color = Vec4(0.1f, 0.55f, 0.75f, 1.0f);
    ok->addComponent<Button>()->bind(menu, "Continue");
    GameObject* label = w.createObject("Label", ok);
    auto* labelRect = label->addComponent<UiRect>();
    labelRect->anchorMin = Vec2(0.0f);
    labelRect->anchorMax = Vec2(1.0f);
    labelRect->size = Vec2(0.0f);
    label->addComponent<Text>()->text = "Play";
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

#include "content/StubScenes.h"

#include <string>

#include "platform/core/World.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"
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
            title->text = "Level " + std::to_string(isValidLevel(level) ? level : 1);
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
    GameObject* canvas = ui::canvas(w, "Canvas");
    auto* back = canvas->addComponent<Image>();
    back->color = Vec4(0.02f, 0.12f, 0.2f, 0.85f);
    back->raycastTarget = false;
    canvas->addComponent<FocusScope>();

    GameObject* panel = ui::panel(w, canvas, "Panel", Vec2(0.0f, 40.0f), Vec2(1000.0f, 560.0f), name);
    Text* text = ui::label(w, panel, "Title", "", Vec2(0.0f, 40.0f), Vec2(900.0f, 200.0f), 56.0f);

    auto* menu = canvas->addComponent<StandInMenu>();
    menu->title = text;
    menu->sceneName = name;

    Button* ok = ui::button(w, canvas, "OkButton",
                            {.pos = Vec2(0.0f, -160.0f),
                             .size = Vec2(360.0f, 120.0f),
                             .icon = icons::kPlay,
                             .label = "Play",
                             .color = ui::kPrimaryColor});
    ok->bind(menu, "Continue");
    canvas->getComponent<FocusScope>()->firstFocus = ok;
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

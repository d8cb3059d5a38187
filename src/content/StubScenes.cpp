#include "content/StubScenes.h"

#include <string>

#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace ts {

namespace {

constexpr const char* kStubbed[] = {"Objective_Scene", "Level_Selection", "Start_menu", "Main_Menu"};

// Stands in for a front-end scene where a world is built without the real ones (the gameplay
// tests): it starts game time again, as every menu does, and its one button goes on to the level
// stored in "LevelNo".
class StandInMenu : public Behaviour {
    TS_COMPONENT(StandInMenu)
public:
    void onCreate() override { time::setTimeScale(1.0f); }
    void Continue() {
        time::setTimeScale(1.0f);
        loadScene("Game_Play");
    }
    void operations(Operations& ops) override { TS_OP(ops, Continue); }
};

void buildStub(World& w) {
    World::BuildScope scope(w);
    GameObject* canvas = ui::canvas(w, "Canvas");
    auto* menu = canvas->addComponent<StandInMenu>();
    ui::button(w, canvas, "OkButton", {.size = Vec2(360.0f, 120.0f), .icon = icons::kPlay, .label = "Play"})
        ->bind(menu, "Continue");
}

// Stands in for the garage until it is built: select goes on to level selection with the vehicle
// the player has, back returns to the start menu.
class GarageStandIn : public Behaviour {
    TS_COMPONENT(GarageStandIn)
public:
    void Select() { loadScene("Level_Selection"); }
    void Back() { loadScene("Start_menu"); }
    void operations(Operations& ops) override {
        TS_OP(ops, Select);
        TS_OP(ops, Back);
    }
};

void buildGarageStandIn(World& w) {
    World::BuildScope scope(w);
    time::setTimeScale(1.0f);
    GameObject* canvas = ui::canvas(w, "Canvas");
    auto* back = canvas->addComponent<Image>();
    back->color = Vec4(0.02f, 0.12f, 0.2f, 1.0f);
    back->raycastTarget = false;
    canvas->addComponent<FocusScope>();
    auto* garage = canvas->addComponent<GarageStandIn>();

    GameObject* panel = ui::panel(w, canvas, "Panel", Vec2(0.0f, 40.0f), Vec2(1000.0f, 560.0f), "Garage");
    ui::label(w, panel, "Text", "Your first vehicle is ready.", Vec2(0.0f, 40.0f), Vec2(900.0f, 120.0f),
              48.0f);
    Button* select = ui::button(w, panel, "Select",
                                {.pos = Vec2(190.0f, -160.0f),
                                 .size = Vec2(340.0f, 120.0f),
                                 .icon = icons::kCheckCircle,
                                 .label = "Select",
                                 .color = ui::kPrimaryColor});
    select->bind(garage, "Select");
    ui::button(w, panel, "Back",
               {.pos = Vec2(-190.0f, -160.0f),
                .size = Vec2(340.0f, 120.0f),
                .icon = icons::kArrowBack,
                .label = "Back"})
        ->bind(garage, "Back");
    canvas->getComponent<FocusScope>()->firstFocus = select;
}

}  // namespace

void registerStubScenes(World& world) {
    for (const char* name : kStubbed)
        if (!world.hasScene(name)) world.registerScene(name, buildStub);
    if (!world.hasScene("Vehicle")) world.registerScene("Vehicle", buildGarageStandIn);
}

}  // namespace ts

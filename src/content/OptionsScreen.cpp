/*
 * Builds the options screen as a tree of scene objects and returns the OptionsMenu component that
 * runs it. Buttons are tied to that component by operation names given as strings, and the texts
 * that show values start empty and are handed to the component to fill in. Two pages share one
 * panel, a general page of fixed rows and a controls page with a row for each action the menu
 * lists. The screen is built once, in full, and left hidden.
 */
#include "content/OptionsScreen.h"

#include "frontend/OptionsMenu.h"
#include "platform/core/World.h"
#include "platform/files/GameFiles.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Widgets.h"

namespace ts {
namespace {

// Distance between rows on the general page; the controls page has its own step of 72.
constexpr float kRowHeight = 84.0f;
constexpr float kLabelX = -330.0f;
constexpr float kValueX = 250.0f;

Text* rowLabel(World& w, GameObject* page, const std::string& name, const std::string& text, float y) {
    return ui::label(w, page, name + "Label", text, Vec2(kLabelX, y), Vec2(560.0f, 80.0f), 40.0f,
                     TextAnchor::MiddleLeft);
}

// "- 80% +": the value between two buttons.
Text* stepper(World& w, GameObject* page, OptionsMenu* menu, const std::string& name, const std::string& text,
              float y, const char* down, const char* up) {
    // The operation names are plain strings, so the compiler won't notice when one no longer
    // matches the menu's.
    rowLabel(w, page, name, text, y);
    ui::button(w, page, name + "Down",
               {.pos = Vec2(kValueX - 170.0f, y), .size = Vec2(90.0f, 76.0f), .label = "-"})
        ->bind(menu, down);
    ui::button(w, page, name + "Up",
               {.pos = Vec2(kValueX + 170.0f, y), .size = Vec2(90.0f, 76.0f), .label = "+"})
        ->bind(menu, up);
    // With positions as centres, the buttons at 80 and 420 are 90 wide and leave 250 between them,
    // so the 230-wide value fits.
    return ui::label(w, page, name + "Value", "", Vec2(kValueX, y), Vec2(230.0f, 76.0f), 40.0f);
}

// A button whose face shows the value; pressing it changes the value.
Text* toggle(World& w, GameObject* page, OptionsMenu* menu, const std::string& name, const std::string& text,
             float y, const char* op) {
    rowLabel(w, page, name, text, y);
    Button* b = ui::button(w, page, name, {.pos = Vec2(kValueX, y), .size = Vec2(430.0f, 76.0f)});
    b->bind(menu, op);
    // The text is a child of the button, so its position is relative to the button and it moves
    // and hides with it.
    return ui::label(w, &b->gameObject(), "Value", "", Vec2(0.0f), Vec2(420.0f, 70.0f), 38.0f);
}

}  // namespace

OptionsMenu* buildOptionsScreen(World& w) {
    GameObject* controller = w.createObject("OptionsController");
    auto* menu = controller->addComponent<OptionsMenu>();
    menu->shipped = BindingTable::load(GameFiles::dataPath("config/bindings.toml"));

    GameObject* canvas = ui::canvas(w, "OptionsScreen", 900);
    canvas->addComponent<FocusScope>();
    GameObject* shade = ui::fill(w, canvas, "Shade");
    shade->addComponent<Image>()->color = Vec4(0.0f, 0.02f, 0.05f, 0.7f);
    GameObject* panel = ui::panel(w, canvas, "Panel", Vec2(0.0f), Vec2(1500.0f, 1000.0f), "Options");
    // Gives the menu the whole canvas, so that showing or hiding the screen takes in the shade and
    // the panel too.
    menu->screen = canvas;

    ui::button(w, panel, "General",
               {.pos = Vec2(-170.0f, 360.0f), .size = Vec2(320.0f, 80.0f), .label = "General"})
        ->bind(menu, "ShowGeneral");
    ui::button(w, panel, "Controls",
               {.pos = Vec2(170.0f, 360.0f), .size = Vec2(320.0f, 80.0f), .label = "Controls"})
        ->bind(menu, "ShowControls");

    GameObject* general = ui::fill(w, panel, "GeneralPage");
    menu->generalPage = general;
    // y is lowered inside the calls below, so the order of the statements is the order of the
    // rows: 265 for master, 181 for music, 97 for effects. A row put in between shifts those after
    // it.
    float y = 265.0f;
    menu->masterText = stepper(w, general, menu, "Master", "Master volume", y, "MasterDown", "MasterUp");
    menu->musicText =
        stepper(w, general, menu, "Music", "Music volume", y -= kRowHeight, "MusicDown", "MusicUp");
    menu->effectsText =
        stepper(w, general, menu, "Effects", "Effects volume", y -= kRowHeight, "EffectsDown", "EffectsUp");
    menu->fullscreenText =
        toggle(w, general, menu, "Fullscreen", "Fullscreen", y -= kRowHeight, "ToggleFullscreen");
    menu->sizeText = toggle(w, general, menu, "WindowSize", "Window size", y -= kRowHeight, "NextSize");
    menu->vsyncText = toggle(w, general, menu, "Vsync", "Vertical sync", y -= kRowHeight, "ToggleVsync");
    menu->fpsText = toggle(w, general, menu, "Fps", "Show FPS", y -= kRowHeight, "ToggleFps");
    menu->focusText = toggle(w, general, menu, "PauseOnFocusLoss", "Pause when the window loses focus",
                             y -= kRowHeight, "TogglePauseOnFocusLoss");

    // Two columns of controls: name, key button, pad input.
    GameObject* controls = ui::fill(w, panel, "ControlsPage");
    menu->controlsPage = controls;
    // Runs before the key texts, pad texts and message have been handed over, so refresh() has to
    // cope with those still being unset. The general page's texts are already in place.
    menu->refresh();
    const std::size_t rows = menu->actions().size();
    // Rounded up, so an odd row goes to the left column: 9 actions give 5 and 4. Row 5 then starts
    // the right column, as 5 % 5 = 0 puts it at the top. With no actions the loop doesn't run, so
    // there is no remainder by zero.
    const std::size_t perColumn = (rows + 1) / 2;
    for (std::size_t i = 0; i < rows; ++i) {
        float x = i < perColumn ? -360.0f : 360.0f;
        float ry = 270.0f - static_cast<float>(i % perColumn) * 72.0f;
        std::string name = "Control" + std::to_string(i);
        ui::label(w, controls, name + "Label", menu->actions()[i].label, Vec2(x - 150.0f, ry),
                  Vec2(300.0f, 64.0f), 32.0f, TextAnchor::MiddleLeft);
        Button* b = ui::button(w, controls, name, {.pos = Vec2(x + 110.0f, ry), .size = Vec2(200.0f, 62.0f)});
        // The button passes its row number, which is the index into actions(). keyTexts and
        // padTexts grow by one entry per row in the same order, so entry i in each belongs to
        // action i.
        b->bind(menu, "Rebind", OpArg::ofInt(static_cast<int>(i)));
        menu->keyTexts.push_back(
            ui::label(w, &b->gameObject(), "Keys", "", Vec2(0.0f), Vec2(196.0f, 60.0f), 28.0f));
        menu->padTexts.push_back(ui::label(w, controls, name + "Pad", "", Vec2(x + 285.0f, ry),
                                           Vec2(140.0f, 60.0f), 26.0f, TextAnchor::MiddleLeft));
    }
    // Both pages lie in the same place on the panel, so only one may be active; the general page
    // is the one showing at first.
    controls->setActive(false);

    menu->message = ui::label(w, panel, "Message", "", Vec2(0.0f, -330.0f), Vec2(1400.0f, 60.0f), 32.0f);
    menu->message->color = ui::kGold;
    ui::button(w, panel, "Defaults",
               {.pos = Vec2(-300.0f, -420.0f), .size = Vec2(360.0f, 90.0f), .label = "Defaults"})
        ->bind(menu, "ResetDefaults");
    Button* back = ui::button(w, panel, "Back",
                              {.pos = Vec2(300.0f, -420.0f),
                               .size = Vec2(360.0f, 90.0f),
                               .icon = icons::kArrowBack,
                               .label = "Back",
                               .color = ui::kPrimaryColor});
    back->bind(menu, "Close");
    // Set this late because the button has to exist first; the scope itself was added with the
    // canvas.
    canvas->getComponent<FocusScope>()->firstFocus = back;
    // Hidden only once everything is built. The controller is a separate object outside the
    // canvas, so this doesn't switch it off.
    canvas->setActive(false);
    return menu;
}

}  // namespace ts
